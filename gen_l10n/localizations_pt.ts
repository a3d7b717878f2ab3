<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>localizations</name>
    <message id="account">
        <source>Account</source>
        <translation>Conta</translation>
    </message>
    <message id="affiliate_code">
        <source>Affiliate Code</source>
        <translation>Código de afiliado</translation>
    </message>
    <message id="agreefirst">
        <source>Must Agree First!</source>
        <translation>Você precisa concordar primeiro!</translation>
    </message>
    <message id="allow_server_type">
        <source>Allow Server Type</source>
        <translation>Tipo de servidor permitido</translation>
    </message>
    <message id="and">
        <source>and</source>
        <translation>e</translation>
    </message>
    <message id="ban_mainland_ip">
        <source>We Ban China Mainland IP Unless VIP</source>
        <translation>Bloqueamos IPs da China continental, exceto para VIP</translation>
    </message>
    <message id="cancel">
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message id="check_inbox_or_trashbox">
        <source>Check Inbox or Trashbox</source>
        <translation>Verifique a caixa de entrada ou a lixeira</translation>
    </message>
    <message id="clear_all">
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="fail">
        <source>Fail</source>
        <translation>Falha</translation>
    </message>
    <message id="feature">
        <source>Feature Require</source>
        <translation>Recurso necessário</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="home">
        <source>home</source>
        <translation>início</translation>
    </message>
    <message id="iagree">
        <source>I agree to</source>
        <translation>Eu concordo com</translation>
    </message>
    <message id="info_connected">
        <source>GOOD
Your Internet IP is Anonymous</source>
        <translation>BOM
Seu IP de internet está anônimo</translation>
    </message>
    <message id="inputenought">
        <source>Please Input Enought Info First!</source>
        <translation>Preencha todas as informações primeiro!</translation>
    </message>
    <message id="invite_friend">
        <source>invite friend</source>
        <translation>convidar amigo</translation>
    </message>
    <message id="ip_info">
        <source>IP Info</source>
        <translation>Info de IP</translation>
    </message>
    <message id="lastlogin">
        <source>Last Login</source>
        <translation>Último login</translation>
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
        <translation>Sair</translation>
    </message>
    <message id="message">
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message id="moretraff_title">
        <source>Want More Traffic ?</source>
        <translation>Quer mais tráfego?</translation>
    </message>
    <message id="new_password">
        <source>New Password</source>
        <translation>Nova senha</translation>
    </message>
    <message id="nodiffvpn">
        <source>Let the world free of difficult VPN</source>
        <translation>Um mundo livre de VPNs complicadas</translation>
    </message>
    <message id="ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message id="pin_code_in_email">
        <source>Pin Code in Email</source>
        <translation>Código PIN no e-mail</translation>
    </message>
    <message id="privacy">
        <source>Privacy-Policy</source>
        <translation>Política de privacidade</translation>
    </message>
    <message id="profile">
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message id="ratereview">
        <source>Rate &amp; Review</source>
        <translation>Avaliar e comentar</translation>
    </message>
    <message id="refercode">
        <source>Refer Code</source>
        <translation>Código de indicação</translation>
    </message>
    <message id="refercode_tip">
        <source>Reward both for referer and referee</source>
        <translation>Recompensa para quem indica e para o indicado</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message id="reset_password">
        <source>RESET PASSWORD</source>
        <translation>REDEFINIR SENHA</translation>
    </message>
    <message id="reset_time">
        <source>reset time</source>
        <translation>horário de renovação</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Selecionado</translation>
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
        <translation>configurações</translation>
    </message>
    <message id="share_app">
        <source>Share App</source>
        <translation>Compartilhar app</translation>
    </message>
    <message id="sharetitle">
        <source>Share a pretty look and funny tool APP to you</source>
        <translation>Compartilho com você um app de ferramentas bonito e divertido</translation>
    </message>
    <message id="sign_in">
        <source>SIGN IN</source>
        <translation>ENTRAR</translation>
    </message>
    <message id="sign_up">
        <source>SIGN UP</source>
        <translation>CADASTRAR</translation>
    </message>
    <message id="tap_connect">
        <source>Tap button to connect</source>
        <translation>Toque no botão para conectar</translation>
    </message>
    <message id="tap_to_input">
        <source>tap to input</source>
        <translation>toque para digitar</translation>
    </message>
    <message id="tap_to_switch">
        <source>Tap to Switch: </source>
        <translation>Toque para alternar: </translation>
    </message>
    <message id="terms">
        <source>Terms-of-Service</source>
        <translation>Termos de serviço</translation>
    </message>
    <message id="thisday">
        <source>this day</source>
        <translation>hoje</translation>
    </message>
    <message id="tip">
        <source>Tip</source>
        <translation>Dica</translation>
    </message>
    <message id="title">
        <source>Quarnix VPN</source>
        <translation>Quarnix VPN</translation>
    </message>
    <message id="traff_limit_daily">
        <source>daily limit</source>
        <translation>limite diário</translation>
    </message>
    <message id="upgrade_tip">
        <source>May be you should upgrade</source>
        <translation>Talvez você deva fazer um upgrade</translation>
    </message>
    <message id="usertype">
        <source>User Type</source>
        <translation>Tipo de usuário</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message id="vpn_connected">
        <source>VPN is connected</source>
        <translation>VPN conectada</translation>
    </message>
    <message id="vpn_connecting">
        <source>VPN is connecting</source>
        <translation>Conectando a VPN</translation>
    </message>
    <message id="vpn_preparing">
        <source>VPN is preparing</source>
        <translation>Preparando a VPN</translation>
    </message>
    <message id="vpn_statics">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="your_ip">
        <source>Your IP</source>
        <translation>Seu IP</translation>
    </message>
    <message id="user_type">
        <source>Your Are %1 User Now</source>
        <translation>Agora você é um usuário %1</translation>
    </message>
    <message id="verifing">
        <source>Verifing %1 Token ...</source>
        <translation>Verificando o token %1 ...</translation>
    </message>
    <message id="moretraff_info">
        <source>Way 1: Input a referral code. Click &quot;%1&quot; to get a public code.
Way 2: Invite friends to input your promotion code %2.</source>
        <translation>Opção 1: insira um código de indicação. Toque em &quot;%1&quot; para obter um código público.
Opção 2: convide amigos para inserir seu código promocional %2.</translation>
    </message>
    <message id="traff_limit_monthly">
        <source>of monthly limit %1</source>
        <translation>do limite mensal de %1</translation>
    </message>
    <message id="info_ready">
        <source>Be careful with IP exposure:
%1 %2 %3 </source>
        <translation>Cuidado com a exposição do seu IP:
%1 %2 %3 </translation>
    </message>
</context>
</TS>
