<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ms" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Akaun</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Kod Afiliasi</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Mesti Bersetuju Dahulu!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Jenis Pelayan Dibenarkan</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>dan</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Kami Menyekat IP Tanah Besar China Kecuali VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>BATAL</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Semak Peti Masuk atau Tong Sampah</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Kosongkan Semua</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Padam</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>E-mel</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Gagal</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Ciri Diperlukan</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Maklum Balas</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>utama</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Saya bersetuju dengan</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>BAGUS
IP Internet Anda Tanpa Nama</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Sila Masukkan Maklumat Secukupnya Dahulu!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>jemput rakan</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Maklumat IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Log Masuk Terakhir</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Pembelian Terkini</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Pelayan Terkini</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Log Keluar</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Mesej</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Mahu Lebih Trafik?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Kata Laluan Baharu</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Bebaskan dunia daripada VPN yang sukar</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Kata Laluan</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Kod PIN dalam E-mel</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Dasar Privasi</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Nilai &amp; Ulas</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Kod Rujukan</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Ganjaran untuk perujuk dan yang dirujuk</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Muat Semula</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>TETAPKAN SEMULA KATA LALUAN</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>masa set semula</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Dipilih</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Hantar</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Senarai Pelayan</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>tetapan</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Kongsi Aplikasi</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Kongsi aplikasi alatan yang cantik dan menyeronokkan dengan anda</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>LOG MASUK</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>DAFTAR</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Ketik butang untuk menyambung</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>ketik untuk masukkan</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Ketik untuk Tukar: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Terma Perkhidmatan</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>hari ini</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Petua</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>had harian</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Mungkin anda patut naik taraf</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Jenis Pengguna</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Versi</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN telah disambungkan</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN sedang disambungkan</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN sedang disediakan</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>IP Anda</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Anda Kini Pengguna %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Mengesahkan Token %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Cara 1: Masukkan kod rujukan. Klik &quot;%1&quot; untuk mendapatkan kod awam.
Cara 2: Jemput rakan memasukkan kod promosi anda %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>daripada had bulanan %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Berhati-hati dengan pendedahan IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
