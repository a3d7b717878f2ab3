<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tl" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Affiliate Code</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Kailangang Sumang-ayon Muna!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Pinapayagang Uri ng Server</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>at</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Bawal ang IP mula sa Mainland China Maliban sa VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>KANSELAHIN</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Tingnan ang Inbox o Basurahan</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Burahin Lahat</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Burahin</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Nabigo</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Kailangan ang Feature</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Puna</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>tahanan</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Sumasang-ayon ako sa</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>MABUTI
Anonymous ang Iyong Internet IP</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Pakilagay Muna ang Sapat na Impormasyon!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>mag-imbita ng kaibigan</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Impormasyon ng IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Huling Pag-login</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Pinakabagong Binili</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Pinakabagong Server</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Mag-logout</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Mensahe</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Gusto ng Mas Maraming Traffic?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Bagong Password</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Palayain ang mundo mula sa mahirap na VPN</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>PIN Code sa Email</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Patakaran sa Privacy</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>I-rate at I-review</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Referral Code</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>May gantimpala ang nag-refer at ang na-refer</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>I-refresh</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>I-RESET ANG PASSWORD</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>oras ng pag-reset</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Napili</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Ipadala</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Listahan ng Server</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>mga setting</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Ibahagi ang App</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Ibinabahagi ko sa iyo ang isang maganda at nakakatuwang tool na app</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>MAG-SIGN IN</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>MAG-SIGN UP</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>I-tap ang button para kumonekta</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>i-tap para mag-input</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>I-tap para Magpalit: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Mga Tuntunin ng Serbisyo</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>ngayong araw</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>pang-araw-araw na limitasyon</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Baka kailangan mong mag-upgrade</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Uri ng User</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Bersyon</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>Nakakonekta ang VPN</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>Kumokonekta ang VPN</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>Inihahanda ang VPN</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Katayuan</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Iyong IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Ikaw ay %1 User Na Ngayon</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Bine-verify ang %1 Token ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Paraan 1: Maglagay ng referral code. I-click ang &quot;%1&quot; para makakuha ng pampublikong code.
Paraan 2: Imbitahan ang mga kaibigan na ilagay ang iyong promo code %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>sa buwanang limitasyon na %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Mag-ingat sa pagkalantad ng IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
