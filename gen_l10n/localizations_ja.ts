<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>アカウント</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>アフィリエイトコード</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>先に同意してください！</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>利用可能なサーバー種別</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>と</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>VIP以外は中国本土のIPを禁止しています</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>キャンセル</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>受信トレイまたはゴミ箱を確認してください</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>すべて消去</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>メール</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>失敗</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>必要な機能</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>ホーム</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>次に同意します：</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>良好
あなたのインターネットIPは匿名です</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>先に必要な情報を入力してください！</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>友達を招待</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>IP情報</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>最終ログイン</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>最近の購入</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>最近のサーバー</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>ログアウト</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>もっと通信量が欲しいですか？</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>新しいパスワード</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>難しいVPNのない世界へ</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>メールに記載のPINコード</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>プロフィール</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>評価とレビュー</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>紹介コード</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>紹介した人も紹介された人も特典あり</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>パスワードをリセット</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>リセット時刻</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>選択済み</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>サーバー一覧</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>設定</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>アプリを共有</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>見た目がきれいで楽しいツールアプリをシェアします</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ログイン</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>新規登録</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>ボタンをタップして接続</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>タップして入力</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>タップして切替： </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>利用規約</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>今日</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>ヒント</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>1日の上限</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>アップグレードしてみてはいかがですか</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>ユーザー種別</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN接続済み</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN接続中</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN準備中</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>ステータス</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>あなたのIP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>現在%1ユーザーです</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>%1トークンを確認中 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>方法1：紹介コードを入力してください。「%1」をタップすると公開コードを取得できます。
方法2：友達を招待して、あなたのプロモーションコード %2 を入力してもらいましょう。</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>/ 月間上限 %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>IPの露出に注意してください：
%1 %2 %3 </translation>
    </message>
</context>
</TS>
