<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Partnercode</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Bitte zuerst zustimmen!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Erlaubter Servertyp</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>und</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>IPs aus Festlandchina sind gesperrt, außer für VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Posteingang oder Papierkorb prüfen</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Funktion erforderlich</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>Start</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Ich akzeptiere</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>GUT
Ihre Internet-IP ist anonym</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Bitte zuerst alle Angaben eingeben!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>Freunde einladen</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>IP-Info</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Letzte Anmeldung</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Zuletzt gekauft</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Letzter Server</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Mehr Datenvolumen gewünscht?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Für eine Welt ohne komplizierte VPNs</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>PIN-Code aus der E-Mail</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Bewerten &amp; Rezensieren</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Empfehlungscode</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Belohnung für Werber und Geworbene</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>PASSWORT ZURÜCKSETZEN</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>Rücksetzzeit</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Serverliste</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>App teilen</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Schau dir diese schicke und witzige Tool-App an</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ANMELDEN</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>REGISTRIEREN</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Zum Verbinden auf den Knopf tippen</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>zum Eingeben tippen</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Zum Wechseln tippen: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>heute</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Hinweis</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>Tageslimit</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Vielleicht sollten Sie upgraden</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Nutzertyp</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN ist verbunden</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>VPN wird verbunden</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>VPN wird vorbereitet</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Ihre IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Sie sind jetzt %1-Nutzer</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>%1-Token wird überprüft ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Weg 1: Geben Sie einen Empfehlungscode ein. Tippen Sie auf „%1“, um einen öffentlichen Code zu erhalten.
Weg 2: Laden Sie Freunde ein, Ihren Aktionscode %2 einzugeben.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>vom Monatslimit %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Vorsicht, Ihre IP ist sichtbar:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
