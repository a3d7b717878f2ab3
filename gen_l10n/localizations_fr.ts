<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Code affilié</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Vous devez d&apos;abord accepter !</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Type de serveur autorisé</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>et</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Les IP de Chine continentale sont bloquées, sauf pour les VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>ANNULER</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Vérifiez la boîte de réception ou la corbeille</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Échec</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Fonctionnalité requise</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>accueil</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>J&apos;accepte</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>BIEN
Votre IP Internet est anonyme</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Veuillez d&apos;abord saisir toutes les informations !</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>inviter un ami</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Infos IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Dernière connexion</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Dernier achat</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Dernier serveur</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Déconnexion</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Envie de plus de trafic ?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Libérons le monde des VPN compliqués</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Code PIN reçu par e-mail</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Noter et commenter</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Code de parrainage</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Une récompense pour le parrain et pour le filleul</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>RÉINITIALISER LE MOT DE PASSE</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>heure de réinitialisation</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Sélectionné</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Liste des serveurs</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>paramètres</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Partager l&apos;app</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Je te partage une appli utilitaire jolie et amusante</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>SE CONNECTER</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>S&apos;INSCRIRE</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Touchez le bouton pour vous connecter</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>touchez pour saisir</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Touchez pour changer : </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Conditions d&apos;utilisation</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>aujourd&apos;hui</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Astuce</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>limite quotidienne</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Vous devriez peut-être passer à une offre supérieure</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Type d&apos;utilisateur</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>Le VPN est connecté</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>Connexion du VPN en cours</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>Préparation du VPN</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Votre IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Vous êtes maintenant utilisateur %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Vérification du jeton %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Option 1 : saisissez un code de parrainage. Touchez « %1 » pour obtenir un code public.
Option 2 : invitez vos amis à saisir votre code promo %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>sur une limite mensuelle de %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Attention à l&apos;exposition de votre IP :
%1 %2 %3 </translation>
    </message>
</context>
</TS>
