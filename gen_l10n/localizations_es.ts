<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Código de afiliado</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>¡Primero debes aceptar!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Tipo de servidor permitido</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>y</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Bloqueamos las IP de China continental salvo para VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Revisa la bandeja de entrada o la papelera</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Error</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Función requerida</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>inicio</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Estoy de acuerdo con</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>BIEN
Tu IP de Internet es anónima</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>¡Primero introduce toda la información!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>invitar a un amigo</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Info de IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Último inicio de sesión</translation>
    </message>
    <message id="latest_purchased">
        <source>Latest Purchased</source>
        <translation>Última compra</translation>
    </message>
    <message id="latest_server">
        <source>Latest Server</source>
        <translation>Último servidor</translation>
    </message>
    <message id="logout">
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>¿Quieres más tráfico?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Nueva contraseña</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Un mundo libre de VPN complicadas</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Código PIN del correo</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Valorar y opinar</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Código de referido</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Recompensa para quien invita y para el invitado</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>RESTABLECER CONTRASEÑA</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>hora de reinicio</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Seleccionado</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="server_list">
        <source>Server List</source>
        <translation>Lista de servidores</translation>
    </message>
    <message id="setting">
        <source>setting</source>
        <translation>ajustes</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Compartir app</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Te comparto una app de herramientas bonita y divertida</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>INICIAR SESIÓN</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>REGISTRARSE</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Toca el botón para conectar</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>toca para escribir</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Toca para cambiar: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Términos del servicio</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>hoy</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Consejo</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>límite diario</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Quizá deberías mejorar tu plan</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Tipo de usuario</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN conectada</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>Conectando la VPN</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>Preparando la VPN</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Tu IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Ahora eres usuario %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Verificando el token de %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Opción 1: introduce un código de referido. Pulsa «%1» para obtener un código público.
Opción 2: invita a tus amigos a introducir tu código promocional %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>del límite mensual de %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Cuidado con la exposición de tu IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
