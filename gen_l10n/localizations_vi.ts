<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Tài khoản</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Mã liên kết</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Bạn phải đồng ý trước!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Loại máy chủ được phép</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>và</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Chúng tôi chặn IP Trung Quốc đại lục trừ VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>HỦY</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Kiểm tra Hộp thư đến hoặc Thùng rác</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Xóa tất cả</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Xóa</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Thất bại</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Cần tính năng</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Phản hồi</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>trang chủ</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Tôi đồng ý với</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>TỐT
IP Internet của bạn đã được ẩn danh</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Vui lòng nhập đủ thông tin trước!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>mời bạn bè</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Thông tin IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Đăng nhập lần cuối</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Mua gần nhất</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Máy chủ gần nhất</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Đăng xuất</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Tin nhắn</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Muốn thêm lưu lượng?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Mật khẩu mới</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Giải phóng thế giới khỏi những VPN khó dùng</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Mật khẩu</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Mã PIN trong email</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Chính sách quyền riêng tư</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Hồ sơ</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Đánh giá &amp; Nhận xét</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Mã giới thiệu</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Thưởng cho cả người giới thiệu và người được giới thiệu</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Làm mới</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>ĐẶT LẠI MẬT KHẨU</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>thời gian đặt lại</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Đã chọn</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Gửi</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Danh sách máy chủ</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>cài đặt</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Chia sẻ ứng dụng</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Chia sẻ với bạn một ứng dụng công cụ đẹp mắt và thú vị</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ĐĂNG NHẬP</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>ĐĂNG KÝ</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Nhấn nút để kết nối</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>nhấn để nhập</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Nhấn để chuyển: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Điều khoản dịch vụ</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>hôm nay</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Mẹo</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>giới hạn hằng ngày</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Có lẽ bạn nên nâng cấp</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Loại người dùng</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Phiên bản</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN đã kết nối</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN đang kết nối</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN đang chuẩn bị</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Trạng thái</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>IP của bạn</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Bạn hiện là người dùng %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Đang xác minh token %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Cách 1: Nhập mã giới thiệu. Nhấn &quot;%1&quot; để nhận mã công khai.
Cách 2: Mời bạn bè nhập mã khuyến mãi của bạn %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>trên giới hạn hằng tháng %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Cẩn thận lộ IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
