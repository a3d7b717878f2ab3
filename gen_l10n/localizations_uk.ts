<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Обліковий запис</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Партнерський код</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Спершу погодьтеся з умовами!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Доступний тип серверів</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>і</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>IP з материкового Китаю заблоковано, окрім VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Перевірте «Вхідні» або «Кошик»</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Очистити все</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Ел. пошта</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Помилка</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Потрібна функція</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Зворотний зв’язок</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>головна</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Я погоджуюся з</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>ДОБРЕ
Ваша IP-адреса в інтернеті анонімна</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Спершу заповніть усі дані!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>запросити друга</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Дані IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Останній вхід</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Остання покупка</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Останній сервер</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Вийти</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Повідомлення</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Потрібно більше трафіку?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Новий пароль</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Хай у світі не буде складних VPN</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>PIN-код із листа</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Політика конфіденційності</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Профіль</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Оцінити й відгукнутися</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Реферальний код</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Винагорода і тому, хто запросив, і запрошеному</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Оновити</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>СКИНУТИ ПАРОЛЬ</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>час скидання</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Вибрано</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Надіслати</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Список серверів</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>налаштування</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Поділитися застосунком</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Ділюся з тобою гарним і кумедним застосунком-інструментом</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>УВІЙТИ</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>ЗАРЕЄСТРУВАТИСЯ</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Натисніть кнопку, щоб під’єднатися</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>натисніть, щоб ввести</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Натисніть, щоб змінити: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Умови використання</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>сьогодні</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Порада</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>денний ліміт</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Можливо, варто перейти на кращий тариф</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Тип користувача</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Версія</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN під’єднано</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN під’єднується</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN готується</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Стан</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Ваша IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Тепер ви користувач %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Перевірка токена %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Спосіб 1: введіть реферальний код. Натисніть «%1», щоб отримати загальний код.
Спосіб 2: запросіть друзів ввести ваш промокод %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>з місячного ліміту %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Обережно, вашу IP видно:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
