<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>推廣碼</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>请先同意！</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>可用服务器类型</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>和</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>除 VIP 外，我们封禁中国大陆 IP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>請檢查收件匣或垃圾郵件匣</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>电子邮箱</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>所需功能</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>首页</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>我同意</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>良好
您的网络 IP 已匿名</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>请先输入完整信息！</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>邀请好友</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>IP 信息</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>上次登入</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>最近購買</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>最近使用的服务器</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>想要更多流量？</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>讓世界不再有難用的 VPN</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>電子郵件中的 PIN 碼</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>个人资料</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>评分与评价</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>推薦碼</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>推薦人與被推薦人都能獲得獎勵</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>重置密码</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>重置時間</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>已选择</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>服务器列表</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>分享应用</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>與您分享一款外觀漂亮又好玩的工具 App</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>登录</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>注册</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>点击按钮即可连接</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>点击输入</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>点击切换： </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>服务条款</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>今日</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>每日上限</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>也許您應該升級</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>用户类型</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN 已连接</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN 正在连接</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN 正在准备</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>您的 IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>您现在是 %1 用户</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>正在验证 %1 令牌 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>方式一：输入推荐码。点击“%1”获取公开码。
方式二：邀请好友输入您的推广码 %2。</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>/ 每月上限 %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>请注意 IP 暴露：
%1 %2 %3 </translation>
    </message>
</context>
</TS>
