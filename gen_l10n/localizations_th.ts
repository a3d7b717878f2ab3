<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>บัญชี</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>รหัสพันธมิตร</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>ต้องยอมรับก่อน!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>ประเภทเซิร์ฟเวอร์ที่อนุญาต</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>และ</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>เราบล็อก IP จากจีนแผ่นดินใหญ่ ยกเว้น VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>ยกเลิก</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>ตรวจสอบกล่องจดหมายเข้าหรือถังขยะ</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>ล้างทั้งหมด</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>ลบ</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>อีเมล</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>ล้มเหลว</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>ฟีเจอร์ที่ต้องการ</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>ความคิดเห็น</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>หน้าแรก</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>ฉันยอมรับ</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>ดี
IP อินเทอร์เน็ตของคุณไม่ระบุตัวตน</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>กรุณากรอกข้อมูลให้ครบก่อน!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>ชวนเพื่อน</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>ข้อมูล IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>เข้าสู่ระบบล่าสุด</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>ซื้อล่าสุด</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>เซิร์ฟเวอร์ล่าสุด</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>ออกจากระบบ</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>ข้อความ</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>ต้องการปริมาณข้อมูลเพิ่มไหม?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>รหัสผ่านใหม่</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>ให้โลกปลอดจาก VPN ที่ใช้ยาก</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>รหัสผ่าน</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>รหัส PIN ในอีเมล</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>นโยบายความเป็นส่วนตัว</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>โปรไฟล์</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>ให้คะแนนและรีวิว</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>รหัสแนะนำ</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>รับรางวัลทั้งผู้แนะนำและผู้ถูกแนะนำ</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>รีเฟรช</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>รีเซ็ตรหัสผ่าน</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>เวลารีเซ็ต</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>เลือกแล้ว</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>ส่ง</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>รายการเซิร์ฟเวอร์</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>การตั้งค่า</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>แชร์แอป</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>แชร์แอปเครื่องมือหน้าตาสวยและสนุกให้คุณ</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>เข้าสู่ระบบ</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>สมัครสมาชิก</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>แตะปุ่มเพื่อเชื่อมต่อ</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>แตะเพื่อป้อน</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>แตะเพื่อสลับ: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>ข้อกำหนดการให้บริการ</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>วันนี้</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>เคล็ดลับ</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>ขีดจำกัดรายวัน</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>บางทีคุณควรอัปเกรด</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>ประเภทผู้ใช้</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>เวอร์ชัน</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN เชื่อมต่อแล้ว</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN กำลังเชื่อมต่อ</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN กำลังเตรียมการ</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>สถานะ</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>IP ของคุณ</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>ตอนนี้คุณเป็นผู้ใช้ %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>กำลังตรวจสอบโทเค็น %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>วิธีที่ 1: ป้อนรหัสแนะนำ คลิก &quot;%1&quot; เพื่อรับรหัสสาธารณะ
วิธีที่ 2: ชวนเพื่อนมาป้อนรหัสโปรโมชันของคุณ %2</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>จากขีดจำกัดรายเดือน %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>ระวัง IP ของคุณถูกเปิดเผย:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
