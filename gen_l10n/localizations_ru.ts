<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Партнёрский код</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Сначала примите условия!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Доступный тип серверов</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>и</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>IP из материкового Китая заблокированы, кроме VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Проверьте «Входящие» или «Корзину»</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Ошибка</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Требуется функция</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Обратная связь</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>главная</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Я принимаю</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>ХОРОШО
Ваш IP в интернете скрыт</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Сначала заполните все данные!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>пригласить друга</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Данные IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Последний вход</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Последняя покупка</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Последний сервер</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Выйти</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Нужно больше трафика?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Новый пароль</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Пусть в мире не будет сложных VPN</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>PIN-код из письма</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Оценить и написать отзыв</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Реферальный код</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Награда и пригласившему, и приглашённому</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>СБРОСИТЬ ПАРОЛЬ</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>время сброса</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Выбрано</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Список серверов</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>настройки</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Поделиться приложением</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Делюсь с тобой красивым и забавным приложением-инструментом</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ВОЙТИ</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>РЕГИСТРАЦИЯ</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Нажмите кнопку, чтобы подключиться</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>нажмите для ввода</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Нажмите, чтобы сменить: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Условия использования</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>сегодня</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Подсказка</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>дневной лимит</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Возможно, стоит повысить тариф</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Тип пользователя</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN подключён</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN подключается</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN готовится</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Ваш IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Теперь вы пользователь %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Проверка токена %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Способ 1: введите реферальный код. Нажмите «%1», чтобы получить общий код.
Способ 2: пригласите друзей ввести ваш промокод %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>из месячного лимита %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Осторожно, ваш IP виден:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
