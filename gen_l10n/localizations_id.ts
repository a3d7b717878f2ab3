<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Akun</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Kode Afiliasi</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Harus Setuju Dulu!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Jenis Server yang Diizinkan</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>dan</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Kami Memblokir IP Tiongkok Daratan Kecuali VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>BATAL</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Periksa Kotak Masuk atau Sampah</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Hapus Semua</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Hapus</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Gagal</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Fitur Diperlukan</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Masukan</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>beranda</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Saya setuju dengan</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>BAGUS
IP Internet Anda Anonim</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Harap Isi Info yang Cukup Dulu!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>undang teman</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Info IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Login Terakhir</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Pembelian Terakhir</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Server Terakhir</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Keluar</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Ingin Trafik Lebih Banyak?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Kata Sandi Baru</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Bebaskan dunia dari VPN yang rumit</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Kata Sandi</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Kode PIN di Email</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Kebijakan Privasi</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Beri Nilai &amp; Ulasan</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Kode Referal</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Hadiah untuk pemberi dan penerima referal</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Muat Ulang</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>ATUR ULANG KATA SANDI</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>waktu reset</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Dipilih</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Daftar Server</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>pengaturan</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Bagikan Aplikasi</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Berbagi aplikasi alat yang cantik dan seru untukmu</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>MASUK</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>DAFTAR</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Ketuk tombol untuk menghubungkan</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>ketuk untuk mengisi</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Ketuk untuk Beralih: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Ketentuan Layanan</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>hari ini</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Tips</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>batas harian</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Mungkin Anda perlu upgrade</translation>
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
        <translation>VPN terhubung</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN sedang menghubungkan</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN sedang disiapkan</translation>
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
        <translation>Anda Sekarang Pengguna %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Memverifikasi Token %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Cara 1: Masukkan kode referal. Klik &quot;%1&quot; untuk mendapatkan kode publik.
Cara 2: Undang teman untuk memasukkan kode promosi Anda %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>dari batas bulanan %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Hati-hati dengan paparan IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
