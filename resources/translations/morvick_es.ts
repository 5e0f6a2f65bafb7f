<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Same as macOS</source>
        <comment>Language</comment>
        <translation>Igual que macOS</translation>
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
        <translation>Las actualizaciones no están configuradas en esta versión.</translation>
    </message>
</context>
<context>
    <name>NativeAlert</name>
    <message>
        <source>OK</source>
        <comment>Alert</comment>
        <translation>Aceptar</translation>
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
        <translation>General</translation>
    </message>
    <message>
        <source>Language, startup and importing your Dock.</source>
        <translation>Idioma, inicio e importación de tu Dock.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Size, magnification, style and screen position.</source>
        <translation>Tamaño, ampliación, estilo y posición en pantalla.</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportamiento</translation>
    </message>
    <message>
        <source>Hiding, the macOS Dock, windows and animations.</source>
        <translation>Ocultación, el Dock de macOS, ventanas y animaciones.</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Avisos</translation>
    </message>
    <message>
        <source>Volume, brightness, keyboard and battery above the Dock.</source>
        <translation>Volumen, brillo, teclado y batería sobre el Dock.</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Pinned apps, app folders, folders and files.</source>
        <translation>Apps fijadas, carpetas de apps, carpetas y archivos.</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Which apps become live controls, and how their cards open.</source>
        <translation>Qué apps se convierten en controles en vivo y cómo se abren sus tarjetas.</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historial del portapapeles</translation>
    </message>
    <message>
        <source>Capture, privacy and pasting.</source>
        <translation>Captura, privacidad y pegado.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Integraciones</translation>
    </message>
    <message>
        <source>Calendar, players and macOS permissions.</source>
        <translation>Calendario, reproductores y permisos de macOS.</translation>
    </message>
    <message>
        <source>About Morvick</source>
        <translation>Acerca de Morvick</translation>
    </message>
    <message>
        <source>A familiar Dock. A little more yours.</source>
        <translation>Un Dock conocido. Un poco más tuyo.</translation>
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
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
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
        <translation>La pantalla elegida no está conectada. Los cambios se aplican a todas las pantallas.</translation>
    </message>
    <message>
        <source>All displays</source>
        <comment>Menu position scope</comment>
        <translation>Todas las pantallas</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Estilo del Dock</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportamiento</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliación</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Avisos</translation>
    </message>
    <message>
        <source>Show volume and device changes above the Dock</source>
        <translation>Mostrar cambios de volumen y de dispositivos sobre el Dock</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Nivel de ampliación</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Morvick %1</source>
        <translation>Morvick %1</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Salir de Morvick</translation>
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
        <translation>Ajustes del Dock</translation>
    </message>
    <message>
        <source>Import macOS Dock</source>
        <translation>Importar el Dock de macOS</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>Morvick Updates</source>
        <translation>Actualizaciones de Morvick</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeWindow</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>Morvick keeps your apps, folders and live widgets in one dock at the edge of your screen.</source>
        <translation>Morvick reúne tus apps, carpetas y widgets en vivo en un dock en el borde de la pantalla.</translation>
    </message>
    <message>
        <source>Try a widget</source>
        <translation>Prueba un widget</translation>
    </message>
    <message>
        <source>Any app in the dock can become a live widget. Alt-click a tile to switch it.</source>
        <translation>Cualquier app del dock puede convertirse en un widget en vivo. Haz clic con Alt en un icono para cambiarlo.</translation>
    </message>
    <message>
        <source>Mac access</source>
        <translation>Acceso al Mac</translation>
    </message>
    <message>
        <source>Some features need Accessibility and Screen Recording access. You can allow them later in Settings.</source>
        <translation>Algunas funciones necesitan acceso de Accesibilidad y Grabación de pantalla. Puedes permitirlo más tarde en Ajustes.</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Conexiones con apps</translation>
    </message>
    <message>
        <source>Widgets for Calendar, Mail and your music players ask each app for permission when you first use them.</source>
        <translation>Los widgets de Calendario, Mail y tus reproductores de música piden permiso a cada app la primera vez que los usas.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from the menu bar or in Settings.</source>
        <translation>Tu dock está listo. Cambia lo que quieras más tarde desde la barra de menús o en Ajustes.</translation>
    </message>
    <message>
        <source>Welcome to Morvick</source>
        <comment>Welcome window</comment>
        <translation>Te damos la bienvenida a Morvick</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Paso %1 de %2</translation>
    </message>
    <message>
        <source>Set up later</source>
        <translation>Configurar más tarde</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Start using Morvick</source>
        <translation>Empezar a usar Morvick</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
</TS>
