<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>Action</name>
    <message>
        <source>Build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Archives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Definições…</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Same as macOS</source>
        <comment>Language</comment>
        <translation>Igual ao macOS</translation>
    </message>
</context>
<context>
    <name>DockAppFolder</name>
    <message>
        <source>Apps</source>
        <comment>Default app folder name</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DockStore</name>
    <message>
        <source>Could not open %1: %2</source>
        <comment>Application launch failure</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus session finished</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break finished</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer finished</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short break started</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long break started</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus started</source>
        <comment>Timer notice</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DockWidgetKind</name>
    <message>
        <source>Clock Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Note Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistant Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculator Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser Tabs Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ChatGPT Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xcode Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JW Library Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Settings Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal Activity Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Projects Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meeting Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analog Clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock with Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Week Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MorvickUpdateService</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>As atualizações não estão configuradas nesta versão.</translation>
    </message>
</context>
<context>
    <name>NativeAlert</name>
    <message>
        <source>OK</source>
        <comment>Alert</comment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PermissionsCenter</name>
    <message>
        <source>Open the app, then try enabling access again.</source>
        <comment>Permissions</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsSection</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Language, startup and importing your Dock.</source>
        <translation>Idioma, arranque e importação da sua Dock.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aspeto</translation>
    </message>
    <message>
        <source>Size, magnification, style and screen position.</source>
        <translation>Tamanho, ampliação, estilo e posição no ecrã.</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportamento</translation>
    </message>
    <message>
        <source>Hiding, the macOS Dock, windows and animations.</source>
        <translation>Ocultação, a Dock do macOS, janelas e animações.</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Avisos</translation>
    </message>
    <message>
        <source>Volume, brightness, keyboard and battery above the Dock.</source>
        <translation>Volume, brilho, teclado e bateria por cima da Dock.</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicações</translation>
    </message>
    <message>
        <source>Pinned apps, app folders, folders and files.</source>
        <translation>Apps fixadas, pastas de apps, pastas e ficheiros.</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Which apps become live controls, and how their cards open.</source>
        <translation>Que apps se tornam controlos ao vivo e como abrem os seus cartões.</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Histórico da área de transferência</translation>
    </message>
    <message>
        <source>Capture, privacy and pasting.</source>
        <translation>Captura, privacidade e colagem.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Integrações</translation>
    </message>
    <message>
        <source>Calendar, players and macOS permissions.</source>
        <translation>Calendário, leitores e permissões do macOS.</translation>
    </message>
    <message>
        <source>About Morvick</source>
        <translation>Acerca do Morvick</translation>
    </message>
    <message>
        <source>A familiar Dock. A little more yours.</source>
        <translation>Uma Dock familiar. Um pouco mais sua.</translation>
    </message>
</context>
<context>
    <name>SystemDockImportService</name>
    <message>
        <source>The file couldn’t be opened because it isn’t in the correct format.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemWorkspaceService</name>
    <message>
        <source>The file doesn’t exist.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Xcode action</name>
    <message>
        <source>%1 requested in %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvick::MorvickMenuView</name>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Em baixo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Em cima</translation>
    </message>
    <message>
        <source>macOS</source>
        <translation>macOS</translation>
    </message>
    <message>
        <source>Tonal</source>
        <translation>Tonal</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>The display you chose is not connected. Changes apply to all displays.</source>
        <translation>O ecrã escolhido não está ligado. As alterações aplicam-se a todos os ecrãs.</translation>
    </message>
    <message>
        <source>All displays</source>
        <comment>Menu position scope</comment>
        <translation>Todos os ecrãs</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ecrã</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Estilo da Dock</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportamento</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliação</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Avisos</translation>
    </message>
    <message>
        <source>Show volume and device changes above the Dock</source>
        <translation>Mostrar alterações de volume e de dispositivos por cima da Dock</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Nível de ampliação</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Definições…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Morvick %1</source>
        <translation>Morvick %1</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Sair do Morvick</translation>
    </message>
</context>
<context>
    <name>morvick::NetworkAccessWindow</name>
    <message>
        <source>Allow location access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS needs location access to show nearby Wi-Fi network names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location access is enabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Wi-Fi banner to see nearby networks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No permission dialog appeared. Open Location Settings and allow Morvick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <comment>Location permission window</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvick::SettingsWindow</name>
    <message>
        <source>Dock Settings</source>
        <comment>Settings window title</comment>
        <translation>Definições da Dock</translation>
    </message>
    <message>
        <source>Import macOS Dock</source>
        <translation>Importar a Dock do macOS</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>Morvick Updates</source>
        <translation>Atualizações do Morvick</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeWindow</name>
    <message>
        <source>Welcome</source>
        <translation>Bem-vindo</translation>
    </message>
    <message>
        <source>Morvick keeps your apps, folders and live widgets in one dock at the edge of your screen.</source>
        <translation>O Morvick reúne as suas apps, pastas e widgets ao vivo numa dock na margem do ecrã.</translation>
    </message>
    <message>
        <source>Try a widget</source>
        <translation>Experimente um widget</translation>
    </message>
    <message>
        <source>Any app in the dock can become a live widget. Alt-click a tile to switch it.</source>
        <translation>Qualquer app da dock pode tornar-se um widget ao vivo. Clique num ícone com Alt para o trocar.</translation>
    </message>
    <message>
        <source>Mac access</source>
        <translation>Acesso ao Mac</translation>
    </message>
    <message>
        <source>Some features need Accessibility and Screen Recording access. You can allow them later in Settings.</source>
        <translation>Algumas funcionalidades precisam de acesso de Acessibilidade e Gravação do ecrã. Pode permiti-lo mais tarde nas Definições.</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Ligações a apps</translation>
    </message>
    <message>
        <source>Widgets for Calendar, Mail and your music players ask each app for permission when you first use them.</source>
        <translation>Os widgets do Calendário, do Mail e dos seus leitores de música pedem autorização a cada app na primeira utilização.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from the menu bar or in Settings.</source>
        <translation>A sua dock está configurada. Altere o que quiser mais tarde na barra de menus ou nas Definições.</translation>
    </message>
    <message>
        <source>Welcome to Morvick</source>
        <comment>Welcome window</comment>
        <translation>Bem-vindo ao Morvick</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Passo %1 de %2</translation>
    </message>
    <message>
        <source>Set up later</source>
        <translation>Configurar mais tarde</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Start using Morvick</source>
        <translation>Começar a usar o Morvick</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
</TS>
