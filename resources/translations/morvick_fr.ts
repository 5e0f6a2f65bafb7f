<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Same as macOS</source>
        <comment>Language</comment>
        <translation>Comme macOS</translation>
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
        <translation>Les mises à jour ne sont pas configurées pour cette version.</translation>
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
        <translation>Général</translation>
    </message>
    <message>
        <source>Language, startup and importing your Dock.</source>
        <translation>Langue, démarrage et importation de votre Dock.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Size, magnification, style and screen position.</source>
        <translation>Taille, agrandissement, style et position à l’écran.</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportement</translation>
    </message>
    <message>
        <source>Hiding, the macOS Dock, windows and animations.</source>
        <translation>Masquage, le Dock de macOS, fenêtres et animations.</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Volume, brightness, keyboard and battery above the Dock.</source>
        <translation>Volume, luminosité, clavier et batterie au-dessus du Dock.</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Pinned apps, app folders, folders and files.</source>
        <translation>Apps épinglées, dossiers d’apps, dossiers et fichiers.</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Which apps become live controls, and how their cards open.</source>
        <translation>Quelles apps deviennent des commandes en direct, et comment leurs cartes s’ouvrent.</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historique du presse-papiers</translation>
    </message>
    <message>
        <source>Capture, privacy and pasting.</source>
        <translation>Capture, confidentialité et collage.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Intégrations</translation>
    </message>
    <message>
        <source>Calendar, players and macOS permissions.</source>
        <translation>Calendrier, lecteurs et autorisations de macOS.</translation>
    </message>
    <message>
        <source>About Morvick</source>
        <translation>À propos de Morvick</translation>
    </message>
    <message>
        <source>A familiar Dock. A little more yours.</source>
        <translation>Un Dock familier. Un peu plus à vous.</translation>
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
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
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
        <translation>L’écran choisi n’est pas connecté. Les changements s’appliquent à tous les écrans.</translation>
    </message>
    <message>
        <source>All displays</source>
        <comment>Menu position scope</comment>
        <translation>Tous les écrans</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Style du Dock</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportement</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Agrandissement</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Show volume and device changes above the Dock</source>
        <translation>Afficher les changements de volume et d’appareils au-dessus du Dock</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Niveau d’agrandissement</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Morvick %1</source>
        <translation>Morvick %1</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Quitter Morvick</translation>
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
        <translation>Réglages du Dock</translation>
    </message>
    <message>
        <source>Import macOS Dock</source>
        <translation>Importer le Dock de macOS</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>Morvick Updates</source>
        <translation>Mises à jour de Morvick</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeWindow</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Morvick keeps your apps, folders and live widgets in one dock at the edge of your screen.</source>
        <translation>Morvick réunit vos apps, dossiers et widgets en direct dans un dock au bord de l’écran.</translation>
    </message>
    <message>
        <source>Try a widget</source>
        <translation>Essayez un widget</translation>
    </message>
    <message>
        <source>Any app in the dock can become a live widget. Alt-click a tile to switch it.</source>
        <translation>Toute app du dock peut devenir un widget en direct. Cliquez sur une tuile avec Alt pour la changer.</translation>
    </message>
    <message>
        <source>Mac access</source>
        <translation>Accès au Mac</translation>
    </message>
    <message>
        <source>Some features need Accessibility and Screen Recording access. You can allow them later in Settings.</source>
        <translation>Certaines fonctions nécessitent l’accès Accessibilité et Enregistrement de l’écran. Vous pourrez l’autoriser plus tard dans les Réglages.</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Connexions aux apps</translation>
    </message>
    <message>
        <source>Widgets for Calendar, Mail and your music players ask each app for permission when you first use them.</source>
        <translation>Les widgets de Calendrier, Mail et de vos lecteurs de musique demandent l’autorisation à chaque app lors de la première utilisation.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from the menu bar or in Settings.</source>
        <translation>Votre dock est prêt. Modifiez ce que vous voulez plus tard depuis la barre des menus ou dans les Réglages.</translation>
    </message>
    <message>
        <source>Welcome to Morvick</source>
        <comment>Welcome window</comment>
        <translation>Bienvenue dans Morvick</translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation>Étape %1 sur %2</translation>
    </message>
    <message>
        <source>Set up later</source>
        <translation>Configurer plus tard</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Start using Morvick</source>
        <translation>Commencer à utiliser Morvick</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
</TS>
