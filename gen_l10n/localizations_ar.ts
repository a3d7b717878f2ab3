<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>رمز الشريك</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>يجب الموافقة أولاً!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>نوع الخادم المسموح به</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>و</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>نحظر عناوين IP من البر الرئيسي للصين ما لم تكن VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>تحقق من البريد الوارد أو سلة المهملات</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>مسح الكل</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>فشل</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>الميزة مطلوبة</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>الملاحظات</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>الرئيسية</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>أوافق على</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>جيد
عنوان IP الخاص بك على الإنترنت مجهول الهوية</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>يرجى إدخال معلومات كافية أولاً!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>دعوة صديق</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>معلومات IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>آخر تسجيل دخول</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>آخر عملية شراء</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>آخر خادم</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>رسالة</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>هل تريد المزيد من حركة البيانات؟</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>كلمة مرور جديدة</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>لنحرّر العالم من شبكات VPN المعقدة</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>رمز PIN في البريد الإلكتروني</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>الملف الشخصي</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>التقييم والمراجعة</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>رمز الإحالة</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>مكافأة لكل من المُحيل والمُحال</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>إعادة تعيين كلمة المرور</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>وقت إعادة التعيين</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>محدد</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>قائمة الخوادم</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>الإعدادات</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>مشاركة التطبيق</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>أشاركك تطبيق أدوات جميل الشكل وممتع</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>إنشاء حساب</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>اضغط على الزر للاتصال</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>اضغط للإدخال</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>اضغط للتبديل: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>شروط الخدمة</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>اليوم</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>تلميح</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>الحد اليومي</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>ربما عليك الترقية</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>نوع المستخدم</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN متصل</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>جارٍ اتصال VPN</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>جارٍ تجهيز VPN</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>عنوان IP الخاص بك</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>أنت الآن مستخدم %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>جارٍ التحقق من رمز %1 المميز ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>الطريقة 1: أدخل رمز إحالة. انقر على &quot;%1&quot; للحصول على رمز عام.
الطريقة 2: ادعُ أصدقاءك لإدخال رمزك الترويجي %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>من الحد الشهري %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>احذر من كشف عنوان IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
