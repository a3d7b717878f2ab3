<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
        <translation>Must Agree First!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Allow Server Type</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>and</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>We Ban China Mainland IP Unless VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Check Inbox or Trashbox</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Fail</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Feature Require</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>home</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>I agree to</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>GOOD
Your Internet IP is Anonymous</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Please Input Enought Info First!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>invite friend</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>IP Info</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Last Login</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Latest Purchased</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Latest Server</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Want More Traffic ?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Let the world free of difficult VPN</translation>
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
        <translation>Pin Code in Email</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Privacy-Policy</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Rate &amp; Review</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Refer Code</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Reward both for referer and referee</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>RESET PASSWORD</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>reset time</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Server List</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>setting</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Share App</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Share a pretty look and funny tool APP to you</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>SIGN IN</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>SIGN UP</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Tap button to connect</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>tap to input</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Tap to Switch: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Terms-of-Service</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>this day</translation>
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
        <translation>daily limit</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>May be you should upgrade</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>User Type</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN is connected</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN is connecting</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN is preparing</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Your IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Your Are %1 User Now</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Verifing %1 Token ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>of monthly limit %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Be careful with IP exposure:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
