<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>حساب کاربری</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>کد همکاری</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>ابتدا باید موافقت کنید!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>نوع سرور مجاز</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>و</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>IPهای سرزمین اصلی چین مسدود هستند، مگر برای VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>صندوق ورودی یا سطل زباله را بررسی کنید</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>پاک کردن همه</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>ایمیل</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>ناموفق</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>قابلیت مورد نیاز</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>بازخورد</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>خانه</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>موافقت می‌کنم با</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>خوب
IP اینترنت شما ناشناس است</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>لطفاً ابتدا اطلاعات کافی وارد کنید!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>دعوت از دوستان</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>اطلاعات IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>آخرین ورود</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>آخرین خرید</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>آخرین سرور</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>خروج</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>پیام</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>ترافیک بیشتری می‌خواهید؟</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>رمز عبور جدید</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>جهانی رها از VPNهای دشوار</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>کد PIN در ایمیل</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>سیاست حفظ حریم خصوصی</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>نمایه</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>امتیاز و نظر</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>کد معرف</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>پاداش هم برای معرف و هم برای معرفی‌شده</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>بازنشانی رمز عبور</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>زمان بازنشانی</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>انتخاب‌شده</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>ارسال</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>فهرست سرورها</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>تنظیمات</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>اشتراک‌گذاری برنامه</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>یک برنامه ابزاری زیبا و سرگرم‌کننده را با تو به اشتراک می‌گذارم</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ورود</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>ثبت‌نام</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>برای اتصال دکمه را لمس کنید</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>برای وارد کردن لمس کنید</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>برای تغییر لمس کنید: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>شرایط خدمات</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>امروز</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>نکته</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>سقف روزانه</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>شاید بهتر باشد ارتقا دهید</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>نوع کاربر</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>نسخه</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN وصل است</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN در حال اتصال است</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN در حال آماده‌سازی است</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>وضعیت</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>IP شما</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>اکنون شما کاربر %1 هستید</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>در حال تأیید توکن %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>روش ۱: یک کد معرف وارد کنید. برای دریافت کد عمومی روی «%1» بزنید.
روش ۲: دوستانتان را دعوت کنید تا کد تبلیغاتی شما %2 را وارد کنند.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>از سقف ماهانه %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>مراقب افشای IP باشید:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
