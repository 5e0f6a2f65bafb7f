<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Action</name>
    <message>
        <source>Build</source>
        <translation>Compiler</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiver</translation>
    </message>
    <message>
        <source>Open Archives</source>
        <translation>Ouvrir les archives</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Mettre en pause</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>New Chat</source>
        <translation>Nouvelle discussion</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Rouvrir l’onglet fermé</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nouvelle fenêtre privée</translation>
    </message>
</context>
<context>
    <name>App action error</name>
    <message>
        <source>Allow Accessibility access to use app actions.</source>
        <translation>Autorisez l’accès Accessibilité pour utiliser les actions des apps.</translation>
    </message>
    <message>
        <source>Could not activate the app. Try again.</source>
        <translation>Impossible d’activer l’app. Réessayez.</translation>
    </message>
    <message>
        <source>The app could not perform this action.</source>
        <translation>L’app n’a pas pu effectuer cette action.</translation>
    </message>
    <message>
        <source>The Archives section is unavailable in Xcode.</source>
        <translation>La section Archives n’est pas disponible dans Xcode.</translation>
    </message>
    <message>
        <source>The app menu is unavailable.</source>
        <translation>Le menu de l’app n’est pas disponible.</translation>
    </message>
    <message>
        <source>This action is unavailable in the current app window.</source>
        <translation>Cette action n’est pas disponible dans la fenêtre actuelle de l’app.</translation>
    </message>
    <message>
        <source>This action is disabled in the current app window.</source>
        <translation>Cette action est désactivée dans la fenêtre actuelle de l’app.</translation>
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
    <message>
        <source>Same as the system</source>
        <comment>Language</comment>
        <translation>Comme le système</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>“%1” could not be saved.</source>
        <translation>Impossible d’enregistrer «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>Impossible de créer «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be backed up.</source>
        <translation>Impossible de sauvegarder «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be read.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>AutomationService</name>
    <message>
        <source>The operation couldn’t be completed. This feature is not supported.</source>
        <translation>Impossible de terminer l’opération. Cette fonctionnalité n’est pas prise en charge.</translation>
    </message>
    <message>
        <source>The script could not be loaded.</source>
        <translation>Impossible de charger le script.</translation>
    </message>
    <message>
        <source>Allow Automation access to connect Xcode.</source>
        <translation>Autorisez l’accès Automatisation pour connecter Xcode.</translation>
    </message>
</context>
<context>
    <name>Bluetooth</name>
    <message>
        <source>Bluetooth could not be switched. Try again.</source>
        <translation>Impossible de changer l’état du Bluetooth. Réessayez.</translation>
    </message>
</context>
<context>
    <name>BrowserTab</name>
    <message>
        <source>The browser is closed.</source>
        <translation>Le navigateur est fermé.</translation>
    </message>
    <message>
        <source>Tab closed. Refresh and try again.</source>
        <translation>L’onglet a été fermé. Actualisez et réessayez.</translation>
    </message>
    <message>
        <source>Tab changed. Refresh and try again.</source>
        <translation>L’onglet a changé. Actualisez et réessayez.</translation>
    </message>
    <message>
        <source>This tab is no longer open.</source>
        <translation>Cet onglet n’est plus ouvert.</translation>
    </message>
    <message>
        <source>The browser could not select this tab.</source>
        <translation>Le navigateur n’a pas pu sélectionner cet onglet.</translation>
    </message>
    <message>
        <source>Enable this browser in Integrations to read its tabs.</source>
        <translation>Activez ce navigateur dans Intégrations pour lire ses onglets.</translation>
    </message>
</context>
<context>
    <name>BrowserTile</name>
    <message>
        <source>New Tab</source>
        <translation>Nouvel onglet</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Rouvrir l’onglet fermé</translation>
    </message>
    <message>
        <source>Search Tabs</source>
        <translation>Rechercher des onglets</translation>
    </message>
    <message>
        <source>Play or Pause Page Media</source>
        <translation>Lire ou mettre en pause le média de la page</translation>
    </message>
    <message numerus="yes">
        <source>%n tabs</source>
        <extracomment>Browser tabs</extracomment>
        <translation>
            <numerusform>%n onglet</numerusform>
            <numerusform>%n onglets</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading…</source>
        <extracomment>Chrome download</extracomment>
        <translation>Téléchargement…</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Afficher les commandes</translation>
    </message>
</context>
<context>
    <name>Calculator</name>
    <message>
        <source>Calculate…</source>
        <translation>Calculer…</translation>
    </message>
    <message>
        <source>Copy result</source>
        <translation>Copier le résultat</translation>
    </message>
    <message>
        <source>Press Return to calculate in Calculator.</source>
        <translation>Appuyez sur Retour pour calculer dans la Calculette.</translation>
    </message>
</context>
<context>
    <name>LinuxProgramInstallation</name>
    <message>
        <source>Could not install the update: %1</source>
        <translation>Impossible d’installer la mise à jour : %1</translation>
    </message>
    <message>
        <source>Could not make room for the update: %1</source>
        <translation>Impossible de préparer l’emplacement de la mise à jour : %1</translation>
    </message>
    <message>
        <source>The updated program could not be found.</source>
        <translation>Le programme mis à jour est introuvable.</translation>
    </message>
    <message>
        <source>Morvick could not be started again.</source>
        <translation>Impossible de relancer Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::MorvickUpdateModel</name>
    <message>
        <source>Checking for updates…</source>
        <translation>Recherche de mises à jour…</translation>
    </message>
    <message>
        <source>A new Morvick is available</source>
        <translation>Un nouveau Morvick est disponible</translation>
    </message>
    <message>
        <source>Downloading update…</source>
        <translation>Téléchargement de la mise à jour…</translation>
    </message>
    <message>
        <source>Preparing update…</source>
        <translation>Préparation de la mise à jour…</translation>
    </message>
    <message>
        <source>Ready to restart</source>
        <translation>Prêt à redémarrer</translation>
    </message>
    <message>
        <source>Installing update…</source>
        <translation>Installation de la mise à jour…</translation>
    </message>
    <message>
        <source>Update check complete</source>
        <translation>Recherche de mises à jour terminée</translation>
    </message>
    <message>
        <source>Unable to update Morvick</source>
        <translation>Impossible de mettre à jour Morvick</translation>
    </message>
</context>
<context>
    <name>morvick::ReleaseNotesView</name>
    <message>
        <source>New Features</source>
        <translation>Nouveautés</translation>
    </message>
    <message>
        <source>Improvements</source>
        <translation>Améliorations</translation>
    </message>
    <message>
        <source>Fixes</source>
        <translation>Corrections</translation>
    </message>
    <message>
        <source>Other Changes</source>
        <translation>Autres changements</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Replié</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Déplié</translation>
    </message>
    <message>
        <source>Read release notes</source>
        <translation>Lire les notes de version</translation>
    </message>
</context>
<context>
    <name>MorvickUpdater</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>Les mises à jour ne sont pas configurées pour cette version.</translation>
    </message>
    <message>
        <source>This copy of Morvick was installed by the system&apos;s package manager. Update it with the package manager.</source>
        <translation>Cette copie de Morvick a été installée par le gestionnaire de paquets du système. Mettez-la à jour avec le gestionnaire de paquets.</translation>
    </message>
    <message>
        <source>This copy of Morvick was not installed from a release archive, so it cannot update itself.</source>
        <translation>Cette copie de Morvick n’a pas été installée depuis une archive de version ; elle ne peut donc pas se mettre à jour elle-même.</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Vous êtes à jour !</translation>
    </message>
    <message>
        <source>Morvick %1 is the newest version available.</source>
        <translation>Morvick %1 est la version la plus récente disponible.</translation>
    </message>
    <message>
        <source>The update is larger than allowed.</source>
        <translation>La mise à jour dépasse la taille autorisée.</translation>
    </message>
    <message>
        <source>The update could not be saved.</source>
        <translation>Impossible d’enregistrer la mise à jour.</translation>
    </message>
    <message>
        <source>The update is larger than the feed announced.</source>
        <translation>La mise à jour est plus grande qu’annoncé.</translation>
    </message>
    <message>
        <source>The update could not be downloaded: %1</source>
        <translation>Impossible de télécharger la mise à jour : %1</translation>
    </message>
    <message>
        <source>The update was not downloaded completely.</source>
        <translation>La mise à jour n’a pas été entièrement téléchargée.</translation>
    </message>
    <message>
        <source>The update is not signed with Morvick&apos;s key, so it was not installed.</source>
        <translation>La mise à jour n’est pas signée avec la clé de Morvick ; elle n’a donc pas été installée.</translation>
    </message>
    <message>
        <source>The update holds another version than the one offered, so it was not installed.</source>
        <translation>La mise à jour contient une autre version que celle proposée ; elle n’a donc pas été installée.</translation>
    </message>
    <message>
        <source>The update is not newer than this Morvick.</source>
        <translation>La mise à jour n’est pas plus récente que ce Morvick.</translation>
    </message>
    <message>
        <source>The update archive is damaged.</source>
        <translation>L’archive de la mise à jour est endommagée.</translation>
    </message>
    <message>
        <source>The update server stopped answering.</source>
        <translation>Le serveur de mises à jour ne répond plus.</translation>
    </message>
    <message>
        <source>The update server sent more than expected.</source>
        <translation>Le serveur de mises à jour a envoyé plus que prévu.</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Impossible de joindre le serveur de mises à jour : %1</translation>
    </message>
    <message>
        <source>The update archive names a file twice.</source>
        <translation>L’archive de la mise à jour nomme deux fois le même fichier.</translation>
    </message>
    <message>
        <source>The update could not be unpacked.</source>
        <translation>Impossible de décompresser la mise à jour.</translation>
    </message>
    <message>
        <source>The update archive is larger than allowed.</source>
        <translation>L’archive de la mise à jour dépasse la taille autorisée.</translation>
    </message>
    <message>
        <source>The update archive holds a path outside its folder.</source>
        <translation>L’archive de la mise à jour contient un chemin hors de son dossier.</translation>
    </message>
    <message>
        <source>The update archive holds a link or a special file.</source>
        <translation>L’archive de la mise à jour contient un lien ou un fichier spécial.</translation>
    </message>
    <message>
        <source>The update feed could not be read.</source>
        <translation>Impossible de lire le flux des mises à jour.</translation>
    </message>
</context>
<context>
    <name>ShortcutsTile</name>
    <message>
        <source>Click to run</source>
        <translation>Cliquez pour exécuter</translation>
    </message>
    <message>
        <source>Running…</source>
        <translation>Exécution…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Did not finish</source>
        <translation>Non terminé</translation>
    </message>
    <message>
        <source>Run “%1”</source>
        <translation>Exécuter « %1 »</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>Pin shortcuts to run them here</source>
        <translation>Épinglez des raccourcis pour les exécuter ici</translation>
    </message>
</context>
<context>
    <name>morvick::CalculatorApplicationCard</name>
    <message>
        <source>Calculate…</source>
        <translation>Calculer…</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Copy result</source>
        <translation>Copier le résultat</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Égal</translation>
    </message>
    <message>
        <source>Switch Calculator to Scientific mode to use parentheses.</source>
        <translation>Passez la Calculette en mode Scientifique pour utiliser les parenthèses.</translation>
    </message>
</context>
<context>
    <name>CalculatorClient</name>
    <message>
        <source>Calculator is paused while the Mac is locked.</source>
        <translation>La Calculette est en pause tant que le Mac est verrouillé.</translation>
    </message>
    <message>
        <source>Allow Accessibility access to sync Calculator.</source>
        <translation>Autorisez l’accès Accessibilité pour synchroniser la Calculette.</translation>
    </message>
    <message>
        <source>Calculator controls are unavailable.</source>
        <translation>Les commandes de la Calculette ne sont pas disponibles.</translation>
    </message>
    <message>
        <source>Calculator could not perform this action.</source>
        <translation>La Calculette n’a pas pu effectuer cette action.</translation>
    </message>
    <message>
        <source>Calculator is no longer open.</source>
        <translation>La Calculette n’est plus ouverte.</translation>
    </message>
    <message>
        <source>This expression needs controls unavailable in Calculator's current mode.</source>
        <translation>Cette expression nécessite des commandes indisponibles dans le mode actuel de la Calculette.</translation>
    </message>
</context>
<context>
    <name>CalculatorSession</name>
    <message>
        <source>Check the expression</source>
        <translation>Vérifiez l’expression</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>Choose a writable calendar and a valid event time.</source>
        <comment>Calendar</comment>
        <translation>Choisissez un calendrier modifiable et une heure valide pour l’événement.</translation>
    </message>
    <message>
        <source>This event is no longer available for editing. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Cet événement n’est plus modifiable. Actualisez le calendrier.</translation>
    </message>
    <message>
        <source>This event changed in Calendar. Refresh it before saving.</source>
        <comment>Calendar</comment>
        <translation>Cet événement a changé dans Calendrier. Actualisez-le avant d’enregistrer.</translation>
    </message>
    <message>
        <source>Calendar access is off.</source>
        <comment>Calendar</comment>
        <translation>L’accès à Calendrier est désactivé.</translation>
    </message>
    <message>
        <source>The calendar server did not take the change.</source>
        <comment>Calendar</comment>
        <translation>Le serveur de calendriers n&apos;a pas accepté la modification.</translation>
    </message>
    <message>
        <source>This event is no longer available. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Cet événement n’est plus disponible. Actualisez le calendrier.</translation>
    </message>
</context>
<context>
    <name>CalendarCountdown</name>
    <message>
        <source>in %1 min</source>
        <comment>Calendar countdown</comment>
        <translation>dans %1 min</translation>
    </message>
    <message>
        <source>in %1 h</source>
        <comment>Calendar countdown</comment>
        <translation>dans %1 h</translation>
    </message>
    <message>
        <source>in %1 h %2 min</source>
        <comment>Calendar countdown</comment>
        <translation>dans %1 h %2 min</translation>
    </message>
</context>
<context>
    <name>CalendarDuration</name>
    <message>
        <source>%1d</source>
        <comment>Abbreviated duration: days</comment>
        <translation>%1 j</translation>
    </message>
    <message>
        <source>%1h</source>
        <comment>Abbreviated duration: hours</comment>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Abbreviated duration: minutes</comment>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>CalendarJoin</name>
    <message>
        <source>Join on %1</source>
        <comment>Join a meeting</comment>
        <translation>Rejoindre sur %1</translation>
    </message>
    <message>
        <source>Join call</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>The meeting link did not open.</source>
        <comment>Join a meeting</comment>
        <translation>Le lien de la réunion ne s’est pas ouvert.</translation>
    </message>
</context>
<context>
    <name>CalendarPermission</name>
    <message>
        <source>Calendar access is restricted on this Mac.</source>
        <comment>Calendar permission</comment>
        <translation>L’accès à Calendrier est restreint sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Allow Calendar access in System Settings to see events.</source>
        <comment>Calendar permission</comment>
        <translation>Autorisez l’accès à Calendrier dans les Réglages Système pour voir les événements.</translation>
    </message>
</context>
<context>
    <name>CalendarProgress</name>
    <message>
        <source>Working</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>CalendarTile</name>
    <message>
        <source>until %1</source>
        <comment>Calendar event end</comment>
        <translation>jusqu’à %1</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>encore %1 min</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Connecter Calendrier</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>Aucun événement ce jour-là</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Rien d’autre aujourd’hui</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Ouvrir Calendrier</translation>
    </message>
    <message>
        <source>Calendar unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Calendrier indisponible</translation>
    </message>
</context>
<context>
    <name>CalendarWeek</name>
    <message numerus="yes">
        <source>%n day(s) with events this week</source>
        <translation>
            <numerusform>%n jour avec des événements cette semaine</numerusform>
            <numerusform>%n jours avec des événements cette semaine</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClaudeCodeActivity</name>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Recent session</source>
        <translation>Session récente</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Requiert votre attention</translation>
    </message>
    <message>
        <source>Editing %1</source>
        <translation>Modification de %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Écriture de %1</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lecture de %1</translation>
    </message>
    <message>
        <source>Running %1</source>
        <translation>Exécution de %1</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Recherche de %1</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Recherche sur le web</translation>
    </message>
    <message>
        <source>Working with an agent</source>
        <translation>Travail avec un agent</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>Planification</translation>
    </message>
    <message>
        <source>Using a connected tool</source>
        <translation>Utilisation d’un outil connecté</translation>
    </message>
    <message>
        <source>Permission needed: %1</source>
        <translation>Autorisation requise : %1</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeCard</name>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Follow running tasks, questions and permission requests through Claude Code’s native hooks.</source>
        <translation>Suivez les tâches en cours, les questions et les demandes d’autorisation grâce aux hooks natifs de Claude Code.</translation>
    </message>
    <message>
        <source>Connect adds Morvick’s local hooks to Claude Code settings and preserves your existing hooks. New sessions report their activity automatically.</source>
        <translation>La connexion ajoute les hooks locaux de Morvick aux réglages de Claude Code et conserve vos hooks existants. Les nouvelles sessions signalent leur activité automatiquement.</translation>
    </message>
    <message>
        <source>Connect Claude Code</source>
        <translation>Connecter Claude Code</translation>
    </message>
    <message>
        <source>Start a new Claude Code session to see its activity here.</source>
        <translation>Lancez une nouvelle session Claude Code pour voir son activité ici.</translation>
    </message>
    <message>
        <source>Answer permission requests here</source>
        <translation>Répondre ici aux demandes d’autorisation</translation>
    </message>
    <message>
        <source>Claude Code waits for your answer in this card, for up to 100 seconds, then asks in the terminal.</source>
        <translation>Claude Code attend votre réponse dans cette carte jusqu’à 100 secondes, puis demande dans le terminal.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Shortened — the full request is in Claude Code.</source>
        <translation>Raccourci — la demande complète est dans Claude Code.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Toujours autoriser</translation>
    </message>
    <message>
        <source>Allow it and add Claude Code&apos;s suggested rule, so it is not asked again</source>
        <translation>L’autoriser et ajouter la règle suggérée par Claude Code, pour ne plus être sollicité</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Claude Code asks in its own window in %1</source>
        <translation>Claude Code demandera dans sa propre fenêtre dans %1</translation>
    </message>
    <message>
        <source>Last reply</source>
        <translation>Dernière réponse</translation>
    </message>
    <message>
        <source>Copy reply</source>
        <translation>Copier la réponse</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeHookSettings</name>
    <message>
        <source>The Claude Code settings file couldn’t be read because it isn’t in the correct format.</source>
        <translation>Impossible de lire le fichier de réglages de Claude Code, car son format est incorrect.</translation>
    </message>
    <message>
        <source>The Claude Code settings file isn’t valid JSON (%1 at offset %2).</source>
        <translation>Le fichier de réglages de Claude Code n’est pas un JSON valide (%1 à la position %2).</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because you don’t have permission to view it.</source>
        <translation>Impossible d’ouvrir le fichier « %1 », car vous n’avez pas l’autorisation de le consulter.</translation>
    </message>
    <message>
        <source>The folder “%1” couldn’t be created.</source>
        <translation>Impossible de créer le dossier « %1 ».</translation>
    </message>
    <message>
        <source>The file “%1” changed while Morvick was updating it. Nothing was written; try again.</source>
        <translation>Le fichier « %1 » a changé pendant que Morvick le mettait à jour. Rien n’a été écrit ; réessayez.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeView</name>
    <message>
        <source>+%1 more</source>
        <comment>Other agent sessions</comment>
        <translation>+%1 de plus</translation>
    </message>
    <message>
        <source>a connected tool</source>
        <translation>un outil connecté</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Done at %1</source>
        <translation>Terminé à %1</translation>
    </message>
    <message>
        <source>Done yesterday</source>
        <translation>Terminé hier</translation>
    </message>
    <message>
        <source>Done on %1</source>
        <translation>Terminé le %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>No sessions</source>
        <translation>Aucune session</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Stopped with an error</source>
        <translation>Arrêté sur une erreur</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Dernière session</translation>
    </message>
    <message>
        <source>Has a question</source>
        <translation>A une question</translation>
    </message>
    <message>
        <source>Wants to use %1</source>
        <translation>Veut utiliser %1</translation>
    </message>
    <message>
        <source>Needs your input</source>
        <translation>Attend votre réponse</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Reconnect to Claude Code</source>
        <translation>Se reconnecter à Claude Code</translation>
    </message>
    <message>
        <source>Add Morvick’s hooks to Claude Code</source>
        <translation>Ajouter les hooks de Morvick à Claude Code</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 de plus</translation>
    </message>
    <message>
        <source>Done — ready for your review</source>
        <translation>Terminé — prêt pour votre relecture</translation>
    </message>
    <message>
        <source>The turn stopped with an error</source>
        <translation>Le tour s’est arrêté sur une erreur</translation>
    </message>
    <message>
        <source>Claude has a question</source>
        <translation>Claude a une question</translation>
    </message>
    <message>
        <source>Claude wants to use %1</source>
        <translation>Claude veut utiliser %1</translation>
    </message>
    <message>
        <source>Claude is waiting for you</source>
        <translation>Claude vous attend</translation>
    </message>
    <message>
        <source>Answer in Claude Code instead</source>
        <translation>Répondre plutôt dans Claude Code</translation>
    </message>
    <message>
        <source>Answer in Claude Code</source>
        <translation>Répondre dans Claude Code</translation>
    </message>
    <message>
        <source>Review in Claude Code</source>
        <translation>Relire dans Claude Code</translation>
    </message>
    <message>
        <source>Open Claude Code</source>
        <translation>Ouvrir Claude Code</translation>
    </message>
    <message>
        <source>Just now</source>
        <translation>À l’instant</translation>
    </message>
    <message numerus="yes">
        <source>%Ln min ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>il y a %Ln min</numerusform>
            <numerusform>il y a %Ln min</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hr ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>il y a %Ln h</numerusform>
            <numerusform>il y a %Ln h</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln d ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>il y a %Ln jour</numerusform>
            <numerusform>il y a %Ln jours</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClipboardHistory</name>
    <message>
        <source>The saved clipboard history is damaged or was sealed with another key.</source>
        <translation>L’historique du presse-papiers enregistré est endommagé ou a été scellé avec une autre clé.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made.</source>
        <translation>Le dossier de l’historique du presse-papiers n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder is not a private folder of this user.</source>
        <translation>Le dossier de l’historique du presse-papiers n’est pas un dossier privé de cet utilisateur.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made private.</source>
        <translation>Le dossier de l’historique du presse-papiers n’a pas pu être rendu privé.</translation>
    </message>
    <message>
        <source>The cipher that seals the clipboard history cannot be loaded, so the history is kept in memory only.</source>
        <translation>Le chiffrement qui scelle l’historique du presse-papiers ne peut pas être chargé, l’historique n’est donc gardé qu’en mémoire.</translation>
    </message>
    <message>
        <source>No random bytes could be had to seal the clipboard history.</source>
        <translation>Impossible d’obtenir des octets aléatoires pour sceller l’historique du presse-papiers.</translation>
    </message>
    <message>
        <source>The clipboard history could not be sealed.</source>
        <translation>L’historique du presse-papiers n’a pas pu être scellé.</translation>
    </message>
    <message>
        <source>The key of the saved clipboard history is missing from the keyring.</source>
        <translation>La clé de l’historique du presse-papiers enregistré est absente du trousseau.</translation>
    </message>
    <message>
        <source>Morvick clipboard history key</source>
        <translation>Clé de l’historique du presse-papiers de Morvick</translation>
    </message>
    <message>
        <source>No keyring is running, so the clipboard history is kept in memory only.</source>
        <translation>Aucun trousseau n’est en cours d’exécution : l’historique du presse-papiers reste uniquement en mémoire.</translation>
    </message>
    <message>
        <source>The keyring did not keep the clipboard history’s key: %1</source>
        <translation>Le trousseau n’a pas conservé la clé de l’historique du presse-papiers : %1</translation>
    </message>
    <message>
        <source>The keyring did not give the clipboard history’s key: %1</source>
        <translation>Le trousseau n’a pas fourni la clé de l’historique du presse-papiers : %1</translation>
    </message>
    <message>
        <source>The clipboard history’s key in the keyring is damaged.</source>
        <translation>La clé de l’historique du presse-papiers dans le trousseau est endommagée.</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be read: %1</source>
        <translation>L’historique du presse-papiers enregistré n’a pas pu être lu : %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be decoded.</source>
        <translation>L’historique du presse-papiers enregistré n’a pas pu être décodé.</translation>
    </message>
    <message>
        <source>The clipboard history could not be encoded.</source>
        <translation>L’historique du presse-papiers n’a pas pu être encodé.</translation>
    </message>
    <message>
        <source>The clipboard history could not be saved: %1</source>
        <translation>L’historique du presse-papiers n’a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be deleted.</source>
        <translation>L’historique du presse-papiers enregistré n’a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>The keyring did not delete the clipboard history’s key: %1</source>
        <translation>Le trousseau n’a pas supprimé la clé de l’historique du presse-papiers : %1</translation>
    </message>
    <message>
        <source>The clipboard history file holds an unreadable entry.</source>
        <translation>Le fichier de l’historique du presse-papiers contient une entrée illisible.</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>Clipboard</comment>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Save a picture of the screen to &lt;file&gt; before quitting.</source>
        <translation>Enregistrer une image de l’écran dans &lt;fichier&gt; avant de quitter.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Quit cleanly after &lt;seconds&gt;.</source>
        <translation>Quitter proprement après &lt;secondes&gt;.</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Print the Wi-Fi diagnosis and exit.</source>
        <translation>Afficher le diagnostic Wi-Fi et quitter.</translation>
    </message>
    <message>
        <source>With --diagnose-wifi: ask for Location.</source>
        <translation>Avec --diagnose-wifi : demander l’accès à la localisation.</translation>
    </message>
    <message>
        <source>Print the badge diagnosis and exit.</source>
        <translation>Afficher le diagnostic des pastilles et quitter.</translation>
    </message>
    <message>
        <source>With --diagnose-badges: test this program&apos;s tile.</source>
        <translation>Avec --diagnose-badges : tester la vignette de ce programme.</translation>
    </message>
    <message>
        <source>Open the card of the dock application &lt;bundle id&gt; once shown.</source>
        <translation>Ouvrir la carte de l’application &lt;id du paquet&gt; du Dock une fois celui-ci affiché.</translation>
    </message>
    <message>
        <source>bundle id</source>
        <translation>id du paquet</translation>
    </message>
    <message>
        <source>Show the applications of the simulated desktop instead of this one&apos;s, with simulated Wi-Fi, Bluetooth and Location.</source>
        <translation>Afficher les applications du bureau simulé au lieu de celles de ce bureau, avec un Wi-Fi, un Bluetooth et une Localisation simulés.</translation>
    </message>
</context>
<context>
    <name>DeleteEvent</name>
    <message>
        <source>It is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>Il sera supprimé de Calendrier sur tous vos appareils.</translation>
    </message>
    <message>
        <source>“%1” is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>« %1 » sera supprimé de Calendrier sur tous vos appareils.</translation>
    </message>
</context>
<context>
    <name>DockAppFan</name>
    <message>
        <source>Edit Folder…</source>
        <comment>App folder fan</comment>
        <translation>Modifier le dossier…</translation>
    </message>
    <message>
        <source>Drag apps onto this folder, or edit it in Settings.</source>
        <comment>Empty app folder</comment>
        <translation>Faites glisser des apps sur ce dossier ou modifiez-le dans les Réglages.</translation>
    </message>
</context>
<context>
    <name>DockAppFolder</name>
    <message>
        <source>Apps</source>
        <comment>Default app folder name</comment>
        <translation>Apps</translation>
    </message>
</context>
<context>
    <name>DockContextMenu</name>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>New App Folder</source>
        <translation>Nouveau dossier d’apps</translation>
    </message>
    <message>
        <source>Add Spacer</source>
        <translation>Ajouter un espace</translation>
    </message>
    <message>
        <source>Add Small Spacer</source>
        <translation>Ajouter un petit espace</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Quitter Morvick</translation>
    </message>
</context>
<context>
    <name>DockHUDEvent</name>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Verr. Maj</translation>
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
        <source>Input Source</source>
        <translation>Source de saisie</translation>
    </message>
    <message>
        <source>Battery almost empty</source>
        <translation>Batterie presque vide</translation>
    </message>
    <message>
        <source>Battery low</source>
        <translation>Batterie faible</translation>
    </message>
</context>
<context>
    <name>DockMenu</name>
    <message>
        <source>Show Controls</source>
        <translation>Afficher les commandes</translation>
    </message>
    <message>
        <source>Keep in Dock</source>
        <translation>Garder dans le Dock</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Afficher dans le Finder</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Remove from Dock</source>
        <translation>Supprimer du Dock</translation>
    </message>
    <message>
        <source>Remove Spacer</source>
        <translation>Supprimer l’espace</translation>
    </message>
    <message>
        <source>Join “%1”</source>
        <comment>Dock menu: join a meeting</comment>
        <translation>Rejoindre « %1 »</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icône (par défaut)</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Type de widget</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Garder le widget actif quand l’app est fermée</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Move Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Hide Others</source>
        <translation>Masquer les autres</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forcer à quitter</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vider la corbeille…</translation>
    </message>
    <message>
        <source>Edit Folder…</source>
        <translation>Modifier le dossier…</translation>
    </message>
    <message>
        <source>Allow Window Controls</source>
        <translation>Autoriser les commandes de fenêtre</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Réduites</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Fenêtres</translation>
    </message>
    <message>
        <source>Minimize All Windows</source>
        <translation>Réduire toutes les fenêtres</translation>
    </message>
    <message>
        <source>Restore All Windows</source>
        <translation>Restaurer toutes les fenêtres</translation>
    </message>
    <message>
        <source>Close All Windows</source>
        <translation>Fermer toutes les fenêtres</translation>
    </message>
    <message>
        <source>Bring All Windows Here</source>
        <translation>Amener toutes les fenêtres ici</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>DockPanelWidget</name>
    <message>
        <source>Morvick Dock</source>
        <translation>Dock de Morvick</translation>
    </message>
</context>
<context>
    <name>DockStore</name>
    <message>
        <source>Could not open %1: %2</source>
        <comment>Application launch failure</comment>
        <translation>Impossible d’ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Focus session finished</source>
        <comment>Timer notice</comment>
        <translation>Session de concentration terminée</translation>
    </message>
    <message>
        <source>Break finished</source>
        <comment>Timer notice</comment>
        <translation>Pause terminée</translation>
    </message>
    <message>
        <source>Timer finished</source>
        <comment>Timer notice</comment>
        <translation>Minuteur terminé</translation>
    </message>
    <message>
        <source>Short break started</source>
        <comment>Timer notice</comment>
        <translation>Courte pause commencée</translation>
    </message>
    <message>
        <source>Long break started</source>
        <comment>Timer notice</comment>
        <translation>Longue pause commencée</translation>
    </message>
    <message>
        <source>Focus started</source>
        <comment>Timer notice</comment>
        <translation>Concentration commencée</translation>
    </message>
    <message>
        <source>Your settings could not be saved. %1</source>
        <translation>Impossible d’enregistrer vos réglages. %1</translation>
    </message>
    <message>
        <source>The timer can’t run for that long.</source>
        <translation>Le minuteur ne peut pas durer aussi longtemps.</translation>
    </message>
    <message>
        <source>No calendar application is set up on this computer.</source>
        <translation>Aucune application de calendrier n’est configurée sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
</context>
<context>
    <name>DockWidgetKind</name>
    <message>
        <source>Clock Widget</source>
        <translation>Widget Horloge</translation>
    </message>
    <message>
        <source>Calendar Widget</source>
        <translation>Widget Calendrier</translation>
    </message>
    <message>
        <source>Quick Note Widget</source>
        <translation>Widget Note rapide</translation>
    </message>
    <message>
        <source>Music Widget</source>
        <translation>Widget Musique</translation>
    </message>
    <message>
        <source>Volume Widget</source>
        <translation>Widget Volume</translation>
    </message>
    <message>
        <source>Assistant Widget</source>
        <translation>Widget Assistant</translation>
    </message>
    <message>
        <source>Calculator Widget</source>
        <translation>Widget Calculette</translation>
    </message>
    <message>
        <source>Email Widget</source>
        <translation>Widget E-mail</translation>
    </message>
    <message>
        <source>Reading Widget</source>
        <translation>Widget Lecture</translation>
    </message>
    <message>
        <source>Browser Tabs Widget</source>
        <translation>Widget Onglets du navigateur</translation>
    </message>
    <message>
        <source>Folders Widget</source>
        <translation>Widget Dossiers</translation>
    </message>
    <message>
        <source>Reminder Widget</source>
        <translation>Widget Rappels</translation>
    </message>
    <message>
        <source>ChatGPT Widget</source>
        <translation>Widget ChatGPT</translation>
    </message>
    <message>
        <source>Xcode Widget</source>
        <translation>Widget Xcode</translation>
    </message>
    <message>
        <source>Claude Code Widget</source>
        <translation>Widget Claude Code</translation>
    </message>
    <message>
        <source>JW Library Widget</source>
        <translation>Widget JW Library</translation>
    </message>
    <message>
        <source>Quick Settings Widget</source>
        <translation>Widget Réglages rapides</translation>
    </message>
    <message>
        <source>Terminal Activity Widget</source>
        <translation>Widget Activité du terminal</translation>
    </message>
    <message>
        <source>Shortcuts Widget</source>
        <translation>Widget Raccourcis</translation>
    </message>
    <message>
        <source>Recent Projects Widget</source>
        <translation>Widget Projets récents</translation>
    </message>
    <message>
        <source>Meeting Widget</source>
        <translation>Widget Réunion</translation>
    </message>
    <message>
        <source>Analog Clock</source>
        <translation>Horloge analogique</translation>
    </message>
    <message>
        <source>Clock with Seconds</source>
        <translation>Horloge avec secondes</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation>Chronomètre</translation>
    </message>
    <message>
        <source>Week Calendar</source>
        <translation>Calendrier de la semaine</translation>
    </message>
    <message>
        <source>Compact Player</source>
        <translation>Lecteur compact</translation>
    </message>
    <message>
        <source>Compact Volume</source>
        <translation>Volume compact</translation>
    </message>
    <message>
        <source>Compact Folders</source>
        <translation>Dossiers compacts</translation>
    </message>
    <message>
        <source>Compact Note</source>
        <translation>Note compacte</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
</context>
<context>
    <name>DockWindowMinimizer</name>
    <message>
        <source>Could not enable minimize controls. Check Accessibility access.</source>
        <comment>Minimize</comment>
        <translation>Impossible d’activer les commandes de réduction. Vérifiez l’accès Accessibilité.</translation>
    </message>
    <message>
        <source>The app could not perform this window action.</source>
        <comment>Minimize</comment>
        <translation>L’app n’a pas pu effectuer cette action sur la fenêtre.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>L’opération a été annulée.</translation>
    </message>
</context>
<context>
    <name>Event</name>
    <message>
        <source>Untitled event</source>
        <translation>Événement sans titre</translation>
    </message>
    <message>
        <source>All day</source>
        <comment>Event</comment>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Événement sans titre</translation>
    </message>
</context>
<context>
    <name>EventDuration</name>
    <message>
        <source>%1 days</source>
        <comment>Event duration</comment>
        <translation>%1 jours</translation>
    </message>
</context>
<context>
    <name>FileMenu</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Quick Look</source>
        <translation>Coup d’œil</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Afficher dans le Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>The copy “%1” does not match its original.</source>
        <translation>La copie «&#xa0;%1&#xa0;» ne correspond pas à l’original.</translation>
    </message>
    <message>
        <source>“%1” is not a file or folder.</source>
        <translation>«&#xa0;%1&#xa0;» n’est ni un fichier ni un dossier.</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» n’existe pas.</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be read.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>“%1” does not exist.</source>
        <translation>«&#xa0;%1&#xa0;» n’existe pas.</translation>
    </message>
    <message>
        <source>“%1” already exists.</source>
        <translation>«&#xa0;%1&#xa0;» existe déjà.</translation>
    </message>
    <message>
        <source>“%1” could not be read.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be written.</source>
        <translation>Impossible d’écrire «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>Impossible de créer «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The copy “%1” could not be checked.</source>
        <translation>Impossible de vérifier la copie «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Nothing could be moved to “%1”.</source>
        <translation>Rien n’a pu être déplacé vers «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Nothing could be copied to “%1”.</source>
        <translation>Rien n’a pu être copié vers «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” could not be removed.</source>
        <translation>Impossible de supprimer «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>“%1” was copied to “%2” but could not be removed. %3</source>
        <translation>«&#xa0;%1&#xa0;» a été copié vers «&#xa0;%2&#xa0;», mais n’a pas pu être supprimé. %3</translation>
    </message>
</context>
<context>
    <name>FolderContentService</name>
    <message>
        <source>The items can’t be placed in this folder because a name is invalid.</source>
        <translation>Impossible de placer les éléments dans ce dossier, car un nom n’est pas valide.</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the folder.</source>
        <translation>Aucun nom libre n’a été trouvé pour «&#xa0;%1&#xa0;» dans le dossier.</translation>
    </message>
    <message>
        <source>This folder can’t be opened.</source>
        <translation>Impossible d’ouvrir ce dossier.</translation>
    </message>
</context>
<context>
    <name>IntegrationPermission</name>
    <message>
        <source>View mailboxes and messages, and open replies in Mail.</source>
        <translation>Afficher les boîtes aux lettres et les messages, et ouvrir les réponses dans Mail.</translation>
    </message>
    <message>
        <source>Read visible conversations and their activity.</source>
        <translation>Lire les conversations visibles et leur activité.</translation>
    </message>
    <message>
        <source>Receive task activity through local Claude Code hooks.</source>
        <translation>Recevoir l’activité des tâches par des hooks locaux de Claude Code.</translation>
    </message>
    <message>
        <source>View, create and edit your calendar events.</source>
        <translation>Afficher, créer et modifier vos événements de calendrier.</translation>
    </message>
    <message>
        <source>Control playback, seeking and player volume.</source>
        <translation>Contrôler la lecture, la position et le volume du lecteur.</translation>
    </message>
    <message>
        <source>Read and manage open browser tabs.</source>
        <translation>Lire et gérer les onglets ouverts du navigateur.</translation>
    </message>
    <message>
        <source>Read schemes, run builds and open Archives.</source>
        <translation>Lire les schémas, lancer des compilations et ouvrir les archives.</translation>
    </message>
    <message>
        <source>Show terminal windows and running commands.</source>
        <translation>Afficher les fenêtres du terminal et les commandes en cours.</translation>
    </message>
    <message>
        <source>Share the calculation in the open Calculator app.</source>
        <translation>Partager le calcul avec l’app Calculette ouverte.</translation>
    </message>
    <message>
        <source>Read the unified Trash and open it in Finder.</source>
        <translation>Lire la Corbeille unifiée et l’ouvrir dans le Finder.</translation>
    </message>
    <message>
        <source>Create a note when you submit a draft.</source>
        <translation>Créer une note lorsque vous envoyez un brouillon.</translation>
    </message>
    <message>
        <source>See your open reminders and add new ones.</source>
        <translation>Voir vos rappels en cours et en ajouter de nouveaux.</translation>
    </message>
    <message>
        <source>Open daily reading links in JW Library.</source>
        <translation>Ouvrir les liens de lecture quotidienne dans JW Library.</translation>
    </message>
    <message>
        <source>Hide or restore the original macOS Dock.</source>
        <translation>Masquer ou rétablir le Dock d’origine de macOS.</translation>
    </message>
    <message>
        <source>Accessibility for window titles</source>
        <comment>Access label</comment>
        <translation>Accessibilité pour les titres de fenêtres</translation>
    </message>
    <message>
        <source>Local hooks</source>
        <comment>Access label</comment>
        <translation>Hooks locaux</translation>
    </message>
    <message>
        <source>Calendar access</source>
        <comment>Access label</comment>
        <translation>Accès au calendrier</translation>
    </message>
    <message>
        <source>Accessibility + Automation</source>
        <comment>Access label</comment>
        <translation>Accessibilité + Automatisation</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <comment>Access label</comment>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Automation</source>
        <comment>Access label</comment>
        <translation>Automatisation</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <comment>Access label</comment>
        <translation>Aucune autorisation nécessaire</translation>
    </message>
</context>
<context>
    <name>LinuxLoginItem</name>
    <message>
        <source>The program’s location is not an absolute path.</source>
        <translation>L’emplacement du programme n’est pas un chemin absolu.</translation>
    </message>
    <message>
        <source>The program’s location cannot be used to start it at login.</source>
        <translation>L’emplacement du programme ne peut pas servir à le lancer à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Morvick could not be found to start it at login.</source>
        <translation>Morvick est introuvable pour le lancer à l’ouverture de session.</translation>
    </message>
    <message>
        <source>The autostart folder could not be created.</source>
        <translation>Impossible de créer le dossier de démarrage automatique.</translation>
    </message>
    <message>
        <source>The autostart entry could not be removed.</source>
        <translation>Impossible de supprimer l’entrée de démarrage automatique.</translation>
    </message>
</context>
<context>
    <name>MediaPlayback</name>
    <message>
        <source>Allow Morvick to control this player in Privacy &amp; Security → Automation.</source>
        <comment>Player permission</comment>
        <translation>Autorisez Morvick à contrôler ce lecteur dans Confidentialité et sécurité → Automatisation.</translation>
    </message>
    <message>
        <source>Open the player to start listening.</source>
        <comment>Player stopped</comment>
        <translation>Ouvrez le lecteur pour commencer l’écoute.</translation>
    </message>
    <message>
        <source>Choose a song in the player.</source>
        <comment>Empty player</comment>
        <translation>Choisissez un morceau dans le lecteur.</translation>
    </message>
    <message>
        <source>Player is reconnecting…</source>
        <comment>Temporary playback error</comment>
        <translation>Le lecteur se reconnecte…</translation>
    </message>
</context>
<context>
    <name>MediaStreamPlayer</name>
    <message>
        <source>No media player can be loaded on this desktop.</source>
        <translation>Aucun lecteur multimédia ne peut être chargé sur ce bureau.</translation>
    </message>
</context>
<context>
    <name>MediaPlayers</name>
    <message>
        <source>This player keeps no favourites.</source>
        <translation>Ce lecteur ne garde pas de favoris.</translation>
    </message>
    <message>
        <source>The player is not running.</source>
        <translation>Le lecteur n’est pas ouvert.</translation>
    </message>
    <message>
        <source>The position is not a number.</source>
        <translation>La position n’est pas un nombre.</translation>
    </message>
    <message>
        <source>The volume is not a number.</source>
        <translation>Le volume n’est pas un nombre.</translation>
    </message>
    <message>
        <source>Unknown loop setting.</source>
        <translation>Mode de répétition inconnu.</translation>
    </message>
</context>
<context>
    <name>MorvickUpdateService</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>Les mises à jour ne sont pas configurées pour cette version.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>View update</source>
        <translation>Voir la mise à jour</translation>
    </message>
    <message>
        <source>Install and Restart</source>
        <translation>Installer et redémarrer</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installer la mise à jour</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Télécharger la mise à jour</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Restart Morvick to finish installing the update.</source>
        <translation>Redémarrez Morvick pour terminer l’installation de la mise à jour.</translation>
    </message>
    <message>
        <source>Retry Restart</source>
        <translation>Réessayer le redémarrage</translation>
    </message>
</context>
<context>
    <name>MusicTile</name>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Connecter le lecteur</translation>
    </message>
    <message>
        <source>Open App</source>
        <translation>Ouvrir l’app</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The music tile read aloud: the track&apos;s title, then its artist.</extracomment>
        <translation>%1, %2</translation>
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
        <translation>Ouvrez l’app, puis essayez à nouveau d’activer l’accès.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ReminderDue</name>
    <message>
        <source>Tomorrow</source>
        <comment>Reminder due</comment>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Today</source>
        <comment>Reminder due</comment>
        <translation>Aujourd’hui</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>New Reminder</source>
        <comment>Reminders</comment>
        <translation>Nouveau rappel</translation>
    </message>
    <message>
        <source>Allow Morvick in System Settings → Privacy &amp; Security → Reminders.</source>
        <comment>Reminders</comment>
        <translation>Autorisez Morvick dans Réglages Système → Confidentialité et sécurité → Rappels.</translation>
    </message>
    <message>
        <source>Choose a default list in Reminders first.</source>
        <comment>Reminders</comment>
        <translation>Choisissez d’abord une liste par défaut dans Rappels.</translation>
    </message>
    <message>
        <source>This reminder no longer exists.</source>
        <comment>Reminders</comment>
        <translation>Ce rappel n’existe plus.</translation>
    </message>
    <message>
        <source>Reminders access is restricted on this Mac.</source>
        <comment>Reminders</comment>
        <translation>L’accès à Rappels est restreint sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir Réglages Système</translation>
    </message>
    <message>
        <source>Allow access to Reminders</source>
        <translation>Autoriser l’accès à Rappels</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
</context>
<context>
    <name>RemindersTile</name>
    <message>
        <source>Connect Reminders</source>
        <translation>Connecter Rappels</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Tout est fait</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>%1 open</source>
        <comment>Open reminders</comment>
        <translation>%1 en cours</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Marquer comme fait</translation>
    </message>
    <message>
        <source>Reminders unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Rappels indisponibles</translation>
    </message>
</context>
<context>
    <name>ScriptHost</name>
    <message>
        <source>Automation failed</source>
        <translation>L’automatisation a échoué</translation>
    </message>
</context>
<context>
    <name>SecretStore</name>
    <message>
        <source>No keyring is running.</source>
        <translation>Aucun trousseau n’est en cours d’exécution.</translation>
    </message>
    <message>
        <source>The keyring is locked.</source>
        <translation>Le trousseau est verrouillé.</translation>
    </message>
    <message>
        <source>The keyring failed: %1</source>
        <translation>Le trousseau a échoué : %1</translation>
    </message>
    <message>
        <source>The keyring holds no such secret.</source>
        <translation>Le trousseau ne contient pas ce secret.</translation>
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
    <message>
        <source>Language, startup and your desktop’s favourites.</source>
        <translation>Langue, démarrage et les favoris de votre bureau.</translation>
    </message>
    <message>
        <source>Hiding, windows and animations.</source>
        <translation>Masquage, fenêtres et animations.</translation>
    </message>
    <message>
        <source>Calendar, players and your desktop’s services.</source>
        <translation>Calendrier, lecteurs et les services de votre bureau.</translation>
    </message>
    <message>
        <source>Hiding, the desktop&apos;s dock, windows and animations.</source>
        <translation>Masquage, le dock du bureau, fenêtres et animations.</translation>
    </message>
    <message>
        <source>Calendar, players and desktop permissions.</source>
        <translation>Calendrier, lecteurs et autorisations du bureau.</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Settings search</comment>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <comment>Settings search</comment>
        <translation>Ouvrir Morvick à l’ouverture de session</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <comment>Settings search</comment>
        <translation>Importer le dock du bureau</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <comment>Settings search</comment>
        <translation>Afficher Morvick dans la zone de notification</translation>
    </message>
    <message>
        <source>Tray</source>
        <comment>Settings search</comment>
        <translation>Zone de notification</translation>
    </message>
    <message>
        <source>Icon size</source>
        <comment>Settings search</comment>
        <translation>Taille des icônes</translation>
    </message>
    <message>
        <source>Magnification</source>
        <comment>Settings search</comment>
        <translation>Agrandissement</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <comment>Settings search</comment>
        <translation>Position à l’écran</translation>
    </message>
    <message>
        <source>Dock style</source>
        <comment>Settings search</comment>
        <translation>Style du Dock</translation>
    </message>
    <message>
        <source>Dock color</source>
        <comment>Settings search</comment>
        <translation>Couleur du Dock</translation>
    </message>
    <message>
        <source>Custom color</source>
        <comment>Settings search</comment>
        <translation>Couleur personnalisée</translation>
    </message>
    <message>
        <source>Displays</source>
        <comment>Settings search</comment>
        <translation>Écrans</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <comment>Settings search</comment>
        <translation>Marge de l’écran</translation>
    </message>
    <message>
        <source>Animations</source>
        <comment>Settings search</comment>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Window Management</source>
        <comment>Settings search</comment>
        <translation>Gestion des fenêtres</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <comment>Settings search</comment>
        <translation>Dock du bureau</translation>
    </message>
    <message>
        <source>System Dock</source>
        <comment>Settings search</comment>
        <translation>Dock du système</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <comment>Settings search</comment>
        <translation>Masquer et afficher automatiquement le Dock</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <comment>Settings search</comment>
        <translation>Quand une fenêtre atteint le Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <comment>Settings search</comment>
        <translation>Réserver l’espace</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <comment>Settings search</comment>
        <translation>Apps que Morvick ne redimensionne jamais</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <comment>Settings search</comment>
        <translation>Afficher les aperçus des fenêtres</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>Settings search</comment>
        <translation>État</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>Settings search</comment>
        <translation>Son</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>Settings search</comment>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Devices</source>
        <comment>Settings search</comment>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <comment>Settings search</comment>
        <translation>Luminosité de l’écran</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <comment>Settings search</comment>
        <translation>Verr Maj</translation>
    </message>
    <message>
        <source>Input source</source>
        <comment>Settings search</comment>
        <translation>Source de saisie</translation>
    </message>
    <message>
        <source>Low battery</source>
        <comment>Settings search</comment>
        <translation>Batterie faible</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <comment>Settings search</comment>
        <translation>Régler le volume des écrans externes</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <comment>Settings search</comment>
        <translation>Régler la luminosité des écrans externes</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <comment>Settings search</comment>
        <translation>Dossiers et fichiers</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <comment>Settings search</comment>
        <translation>Applications épinglées</translation>
    </message>
    <message>
        <source>App folders</source>
        <comment>Settings search</comment>
        <translation>Dossiers d’apps</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <comment>Settings search</comment>
        <translation>Afficher les applications ouvertes</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <comment>Settings search</comment>
        <translation>Afficher les apps récentes</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <comment>Settings search</comment>
        <translation>Ajouter des applications…</translation>
    </message>
    <message>
        <source>Live Widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets en direct</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <comment>Settings search</comment>
        <translation>Type de widget</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <comment>Settings search</comment>
        <translation>Ouvrir les cartes au survol</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets de musique</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <comment>Settings search</comment>
        <translation>Progression de la lecture</translation>
    </message>
    <message>
        <source>Spotify</source>
        <comment>Settings search</comment>
        <translation>Spotify</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <comment>Settings search</comment>
        <translation>Couleur dominante de la pochette</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <comment>Settings search</comment>
        <translation>Couleur d’accent du Dock</translation>
    </message>
    <message>
        <source>Clock Widget</source>
        <comment>Settings search</comment>
        <translation>Widget horloge</translation>
    </message>
    <message>
        <source>Music Widget</source>
        <comment>Settings search</comment>
        <translation>Widget musique</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <comment>Settings search</comment>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <comment>Settings search</comment>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>Quick settings</source>
        <comment>Settings search</comment>
        <translation>Réglages rapides</translation>
    </message>
    <message>
        <source>Terminal activity</source>
        <comment>Settings search</comment>
        <translation>Activité du terminal</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <comment>Settings search</comment>
        <translation>Afficher les calendriers</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <comment>Settings search</comment>
        <translation>Masquer les évènements sur la journée</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <comment>Settings search</comment>
        <translation>Choisir des dossiers</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <comment>Settings search</comment>
        <translation>Suspendre la capture</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <comment>Settings search</comment>
        <translation>Coller dans d’autres apps</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <comment>Settings search</comment>
        <translation>Confidentialité et stockage</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <comment>Settings search</comment>
        <translation>Effacer l’historique non épinglé</translation>
    </message>
    <message>
        <source>Calendar</source>
        <comment>Settings search</comment>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>ChatGPT</source>
        <comment>Settings search</comment>
        <translation>ChatGPT</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <comment>Settings search</comment>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <comment>Settings search</comment>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <comment>Settings search</comment>
        <translation>Connecter un lecteur</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <comment>Settings search</comment>
        <translation>Enregistrement de l’écran</translation>
    </message>
    <message>
        <source>Calculator</source>
        <comment>Settings search</comment>
        <translation>Calculatrice</translation>
    </message>
    <message>
        <source>Terminal</source>
        <comment>Settings search</comment>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Mail</source>
        <comment>Settings search</comment>
        <translation>Courrier</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <comment>Settings search</comment>
        <translation>Mises à jour logicielles</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <comment>Settings search</comment>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
</context>
<context>
    <name>ShortcutsAppService</name>
    <message>
        <source>The shortcut did not finish.</source>
        <translation>Le raccourci ne s’est pas terminé.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Arrêté.</translation>
    </message>
    <message>
        <source>Shortcuts did not answer in time.</source>
        <translation>Raccourcis n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The shortcut did not finish in time.</source>
        <translation>Le raccourci ne s’est pas terminé à temps.</translation>
    </message>
</context>
<context>
    <name>SimConnectivity</name>
    <message>
        <source>The operation could not be completed.</source>
        <translation>L’opération n’a pas pu être effectuée.</translation>
    </message>
    <message>
        <source>Wi-Fi is off.</source>
        <translation>Le Wi-Fi est désactivé.</translation>
    </message>
    <message>
        <source>This computer has no Wi-Fi.</source>
        <translation>Cet ordinateur n’a pas de Wi-Fi.</translation>
    </message>
    <message>
        <source>Bluetooth is off.</source>
        <translation>Le Bluetooth est désactivé.</translation>
    </message>
    <message>
        <source>No such device.</source>
        <translation>Appareil introuvable.</translation>
    </message>
    <message>
        <source>This computer has no Bluetooth.</source>
        <translation>Cet ordinateur n’a pas de Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SimProgramInstallation</name>
    <message>
        <source>The simulated desktop does not install updates.</source>
        <translation>Le bureau simulé n’installe pas de mises à jour.</translation>
    </message>
</context>
<context>
    <name>SimWorkspace</name>
    <message>
        <source>The application could not be opened because permission was denied.</source>
        <translation>Impossible d’ouvrir l’application, car l’autorisation a été refusée.</translation>
    </message>
    <message>
        <source>The application at “%1” can’t be found.</source>
        <translation>L’application située à «&#xa0;%1&#xa0;» est introuvable.</translation>
    </message>
    <message>
        <source>The application quit while it was opening.</source>
        <translation>L’application s’est fermée pendant son ouverture.</translation>
    </message>
    <message>
        <source>There is no application set to open the URL %1.</source>
        <translation>Aucune application n’est définie pour ouvrir l’URL %1.</translation>
    </message>
</context>
<context>
    <name>StatusHUD</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Muet</translation>
    </message>
</context>
<context>
    <name>Stopwatch</name>
    <message>
        <source>Stopwatch</source>
        <translation>Chronomètre</translation>
    </message>
    <message>
        <source>Start stopwatch</source>
        <translation>Démarrer le chronomètre</translation>
    </message>
    <message>
        <source>Pause stopwatch</source>
        <translation>Mettre le chronomètre en pause</translation>
    </message>
    <message>
        <source>Reset stopwatch</source>
        <translation>Réinitialiser le chronomètre</translation>
    </message>
</context>
<context>
    <name>SystemConnectivityReader</name>
    <message>
        <source>Wi-Fi is not available on this computer.</source>
        <translation>Le Wi-Fi n’est pas disponible sur cet ordinateur.</translation>
    </message>
    <message>
        <source>This network or device is no longer available. Refresh and try again.</source>
        <translation>Ce réseau ou cet appareil n’est plus disponible. Actualisez et réessayez.</translation>
    </message>
    <message>
        <source>Could not load nearby networks. Refresh or open Wi-Fi Settings.</source>
        <translation>Impossible de charger les réseaux à proximité. Actualisez ou ouvrez les réglages Wi-Fi.</translation>
    </message>
    <message>
        <source>Could not change this Bluetooth connection. Try again in Bluetooth Settings.</source>
        <translation>Impossible de modifier cette connexion Bluetooth. Réessayez dans les réglages Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SystemDockImportService</name>
    <message>
        <source>The file couldn’t be opened because it isn’t in the correct format.</source>
        <translation>Impossible d’ouvrir le fichier, car son format n’est pas correct.</translation>
    </message>
</context>
<context>
    <name>SystemDockVisibilityService</name>
    <message>
        <source>The script could not be loaded.</source>
        <translation>Impossible de charger le script.</translation>
    </message>
    <message>
        <source>The Dock’s auto-hide setting could not be read.</source>
        <translation>Impossible de lire le réglage de masquage automatique du Dock.</translation>
    </message>
</context>
<context>
    <name>SystemNoticeMonitor</name>
    <message>
        <source>This Mac</source>
        <translation>Ce Mac</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Cet ordinateur</translation>
    </message>
</context>
<context>
    <name>SystemSettingsAction</name>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Moniteurs</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Trackpad</source>
        <translation>Trackpad</translation>
    </message>
    <message>
        <source>Desktop &amp; Dock</source>
        <translation>Bureau et Dock</translation>
    </message>
    <message>
        <source>Privacy &amp; Security</source>
        <translation>Confidentialité et sécurité</translation>
    </message>
</context>
<context>
    <name>SystemSettingsControlPanel</name>
    <message>
        <source>Working</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>SystemSettingsOverview</name>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Non autorisé</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>En bas</translation>
    </message>
    <message>
        <source>Power source</source>
        <translation>Source d’alimentation</translation>
    </message>
    <message>
        <source>Power adapter</source>
        <translation>Adaptateur secteur</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>En charge</translation>
    </message>
    <message>
        <source>Battery power</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>Mode économie d’énergie</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Checking connection…</source>
        <translation>Vérification de la connexion…</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Source de saisie</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Verr. Maj</translation>
    </message>
    <message>
        <source>Tap to click</source>
        <translation>Toucher pour cliquer</translation>
    </message>
    <message>
        <source>Natural scrolling</source>
        <translation>Défilement naturel</translation>
    </message>
    <message>
        <source>macOS Dock position</source>
        <translation>Position du Dock de macOS</translation>
    </message>
    <message>
        <source>Dock position</source>
        <translation>Position du Dock</translation>
    </message>
    <message>
        <source>Automatically hide Dock</source>
        <translation>Masquer automatiquement le Dock</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Agrandissement</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Enregistrement de l’écran</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Localisation</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>En haut</translation>
    </message>
</context>
<context>
    <name>SystemWorkspaceService</name>
    <message>
        <source>The file doesn’t exist.</source>
        <translation>Le fichier n’existe pas.</translation>
    </message>
    <message>
        <source>The app refused the quit request. It may be waiting for confirmation.</source>
        <comment>Quit failure</comment>
        <translation>L’app a refusé la demande de fermeture. Elle attend peut-être une confirmation.</translation>
    </message>
    <message>
        <source>The app could not be activated. Try again.</source>
        <comment>Hide others</comment>
        <translation>Impossible d’activer l’app. Réessayez.</translation>
    </message>
    <message>
        <source>The system refused to force quit the app.</source>
        <comment>Force quit failure</comment>
        <translation>Le système a refusé de forcer la fermeture de l’app.</translation>
    </message>
</context>
<context>
    <name>morvick::ShortcutsCard</name>
    <message>
        <source>Your shortcuts</source>
        <translation>Vos raccourcis</translation>
    </message>
    <message>
        <source>Click one to run it. Pin up to two to the Dock widget.</source>
        <translation>Cliquez sur l’un d’eux pour l’exécuter. Épinglez-en jusqu’à deux au widget du Dock.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Search Shortcuts</source>
        <translation>Rechercher des raccourcis</translation>
    </message>
    <message>
        <source>Open Shortcuts</source>
        <translation>Ouvrir Raccourcis</translation>
    </message>
    <message>
        <source>New Shortcut</source>
        <translation>Nouveau raccourci</translation>
    </message>
    <message>
        <source>Loading shortcuts…</source>
        <translation>Chargement des raccourcis…</translation>
    </message>
    <message>
        <source>No shortcuts yet. Create one in Shortcuts.</source>
        <translation>Aucun raccourci pour l’instant. Créez-en un dans Raccourcis.</translation>
    </message>
    <message>
        <source>No shortcuts match.</source>
        <translation>Aucun raccourci ne correspond.</translation>
    </message>
    <message>
        <source>Runs the shortcut</source>
        <translation>Exécute le raccourci</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Remove from the Dock widget</source>
        <translation>Retirer du widget du Dock</translation>
    </message>
    <message>
        <source>Pin to the Dock widget</source>
        <translation>Épingler au widget du Dock</translation>
    </message>
    <message>
        <source>Two shortcuts are pinned. Unpin one first.</source>
        <translation>Deux raccourcis sont épinglés. Désépinglez-en un d’abord.</translation>
    </message>
    <message>
        <source>Run Shortcut</source>
        <translation>Exécuter le raccourci</translation>
    </message>
    <message>
        <source>Edit in Shortcuts</source>
        <translation>Modifier dans Raccourcis</translation>
    </message>
</context>
<context>
    <name>morvick::TimerCard</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Focus: %1 min</source>
        <translation>Concentration : %1 min</translation>
    </message>
    <message>
        <source>Short break: %1 min</source>
        <translation>Pause courte : %1 min</translation>
    </message>
    <message>
        <source>Long break: %1 min</source>
        <translation>Pause longue : %1 min</translation>
    </message>
    <message>
        <source>Play a sound when it ends</source>
        <translation>Émettre un son à la fin</translation>
    </message>
    <message>
        <source>Run a shortcut when focus starts</source>
        <translation>Exécuter un raccourci au début de la concentration</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Start Focus</source>
        <translation>Commencer la concentration</translation>
    </message>
    <message>
        <source>Focus sessions today: %1</source>
        <translation>Sessions de concentration aujourd’hui : %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>TimerState</name>
    <message>
        <source>Focus</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>Short Break</source>
        <translation>Pause courte</translation>
    </message>
    <message>
        <source>Long Break</source>
        <translation>Pause longue</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
</context>
<context>
    <name>TimerTile</name>
    <message>
        <source>Start timer</source>
        <translation>Démarrer le minuteur</translation>
    </message>
    <message>
        <source>Pause timer</source>
        <translation>Mettre le minuteur en pause</translation>
    </message>
    <message>
        <source>Reset timer</source>
        <translation>Réinitialiser le minuteur</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>The %1 translation could not be loaded.</source>
        <translation>Impossible de charger la traduction %1.</translation>
    </message>
    <message>
        <source>The %1 translation could not be installed.</source>
        <translation>Impossible d’installer la traduction %1.</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>“%1” can’t be moved to the Trash.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être placé dans la corbeille.</translation>
    </message>
    <message>
        <source>“%1” could not be found.</source>
        <translation>«&#xa0;%1&#xa0;» est introuvable.</translation>
    </message>
    <message>
        <source>The Trash folder “%1” could not be made.</source>
        <translation>Impossible de créer le dossier de la corbeille «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the Trash.</source>
        <translation>Aucun nom libre n’a été trouvé pour «&#xa0;%1&#xa0;» dans la corbeille.</translation>
    </message>
    <message>
        <source>Nothing in “%1” was erased: it is a link, or a folder that is not yours alone.</source>
        <translation>Rien n’a été effacé dans «&#xa0;%1&#xa0;»&#xa0;: c’est un lien, ou un dossier qui n’est pas à vous seul.</translation>
    </message>
</context>
<context>
    <name>TrashService</name>
    <message>
        <source>%1 of %2 items could not be moved to the Trash. %3</source>
        <translation>%1 éléments sur %2 n’ont pas pu être placés dans la corbeille. %3</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Voulez-vous vraiment effacer définitivement les éléments de la corbeille ?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Vous ne pouvez pas annuler cette action.</translation>
    </message>
    <message>
        <source>Some items could not be deleted (%1). %2</source>
        <translation>Certains éléments n’ont pas pu être supprimés (%1). %2</translation>
    </message>
</context>
<context>
    <name>UserDefaults</name>
    <message>
        <source>The setting “%1” has a value that cannot be saved.</source>
        <translation>Le réglage «&#xa0;%1&#xa0;» a une valeur qui ne peut pas être enregistrée.</translation>
    </message>
    <message>
        <source>Too many damaged copies of “%1” are kept already.</source>
        <translation>Trop de copies endommagées de «&#xa0;%1&#xa0;» sont déjà conservées.</translation>
    </message>
    <message>
        <source>The damaged file “%1” could not be set aside. %2</source>
        <translation>Impossible de mettre de côté le fichier endommagé «&#xa0;%1&#xa0;». %2</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Impossible de créer le dossier «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>VolumeTile</name>
    <message>
        <source>Output Volume</source>
        <comment>Audio</comment>
        <translation>Volume de sortie</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <comment>Audio</comment>
        <translation>Volume contrôlé par l’appareil</translation>
    </message>
    <message>
        <source>Mute or Unmute</source>
        <translation>Couper ou rétablir le son</translation>
    </message>
    <message>
        <source>Louder</source>
        <translation>Plus fort</translation>
    </message>
    <message>
        <source>Quieter</source>
        <translation>Moins fort</translation>
    </message>
</context>
<context>
    <name>WiFi</name>
    <message>
        <source>Could not join this network. Move closer or try again.</source>
        <translation>Impossible de rejoindre ce réseau. Rapprochez-vous ou réessayez.</translation>
    </message>
    <message>
        <source>Could not join this network. Check the password and try again.</source>
        <translation>Impossible de rejoindre ce réseau. Vérifiez le mot de passe et réessayez.</translation>
    </message>
    <message>
        <source>Wi-Fi could not be switched. Try again.</source>
        <translation>Impossible de changer l’état du Wi-Fi. Réessayez.</translation>
    </message>
    <message>
        <source>Could not look for networks.</source>
        <translation>Impossible de rechercher des réseaux.</translation>
    </message>
    <message>
        <source>This network signs in with more than a password. Join it once in the system&apos;s network settings.</source>
        <translation>Ce réseau demande plus qu’un mot de passe pour se connecter. Rejoignez-le une première fois dans les réglages réseau du système.</translation>
    </message>
</context>
<context>
    <name>WindowManagementService</name>
    <message>
        <source>The app could not perform this window action.</source>
        <translation>L’app n’a pas pu effectuer cette action sur la fenêtre.</translation>
    </message>
</context>
<context>
    <name>WindowPreviewCard</name>
    <message>
        <source>Minimized</source>
        <translation>Réduite</translation>
    </message>
    <message>
        <source>Restores this window</source>
        <translation>Rétablit cette fenêtre</translation>
    </message>
    <message>
        <source>Brings this window forward</source>
        <translation>Met cette fenêtre au premier plan</translation>
    </message>
    <message numerus="yes">
        <source>%Ln windows</source>
        <comment>Window previews</comment>
        <translation>
            <numerusform>%Ln fenêtre</numerusform>
            <numerusform>%Ln fenêtres</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for windows…</source>
        <translation>Recherche des fenêtres…</translation>
    </message>
    <message>
        <source>No windows on this desktop</source>
        <translation>Aucune fenêtre sur ce bureau</translation>
    </message>
</context>
<context>
    <name>X11Workspace</name>
    <message>
        <source>The application has no window to bring forward.</source>
        <translation>L’application n’a aucune fenêtre à mettre au premier plan.</translation>
    </message>
    <message>
        <source>The application does not run.</source>
        <translation>L’application n’est pas en cours d’exécution.</translation>
    </message>
    <message>
        <source>The application has no window to close.</source>
        <translation>L’application n’a aucune fenêtre à fermer.</translation>
    </message>
    <message>
        <source>Only this user&apos;s applications can be ended.</source>
        <translation>Seules les applications de cet utilisateur peuvent être arrêtées.</translation>
    </message>
    <message>
        <source>The application is not installed.</source>
        <translation>L’application n’est pas installée.</translation>
    </message>
    <message>
        <source>The application did not start.</source>
        <translation>L’application n’a pas démarré.</translation>
    </message>
    <message>
        <source>Nothing to open.</source>
        <translation>Rien à ouvrir.</translation>
    </message>
    <message>
        <source>No application opens &quot;%1&quot;.</source>
        <translation>Aucune application n’ouvre &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No settings program is installed. Install your desktop&apos;s settings (GNOME Settings, KDE System Settings or the Xfce Settings Manager).</source>
        <translation>Aucun programme de réglages n’est installé. Installez les réglages de votre bureau (Paramètres de GNOME, Configuration du système de KDE ou le Gestionnaire de paramètres Xfce).</translation>
    </message>
</context>
<context>
    <name>Xcode action</name>
    <message>
        <source>%1 requested in %2</source>
        <translation>%1 demandé dans %2</translation>
    </message>
</context>
<context>
    <name>XcodeSession</name>
    <message>
        <source>Open a project in Xcode first.</source>
        <translation>Ouvrez d’abord un projet dans Xcode.</translation>
    </message>
    <message>
        <source>Wait for Xcode to finish loading the project.</source>
        <translation>Attendez que Xcode ait fini de charger le projet.</translation>
    </message>
    <message>
        <source>The Xcode project changed. Refresh targets.</source>
        <translation>Le projet Xcode a changé. Actualisez les cibles.</translation>
    </message>
    <message>
        <source>Building…</source>
        <translation>Compilation…</translation>
    </message>
    <message>
        <source>Archiving…</source>
        <translation>Archivage…</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En cours d’exécution</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>En cours…</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
</context>
<context>
    <name>morvick::BrowserCard</name>
    <message>
        <source>Search Tabs</source>
        <translation>Rechercher des onglets</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Nouvel onglet</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Connect to search open tabs across your browser windows.</source>
        <translation>Connectez-vous pour rechercher les onglets ouverts dans toutes les fenêtres du navigateur.</translation>
    </message>
    <message>
        <source>Enable JavaScript from Apple Events in your browser to control tab media.</source>
        <translation>Activez JavaScript depuis les Apple Events dans votre navigateur pour contrôler les médias des onglets.</translation>
    </message>
    <message>
        <source>Search by title or address</source>
        <translation>Rechercher par titre ou adresse</translation>
    </message>
    <message>
        <source>Connect Browser</source>
        <translation>Connecter le navigateur</translation>
    </message>
    <message>
        <source>Pause Tab Media</source>
        <translation>Mettre en pause le média de l’onglet</translation>
    </message>
    <message>
        <source>Play Tab Media</source>
        <translation>Lire le média de l’onglet</translation>
    </message>
    <message>
        <source>Unmute Tab</source>
        <translation>Réactiver le son de l’onglet</translation>
    </message>
    <message>
        <source>Mute Tab</source>
        <translation>Couper le son de l’onglet</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Fermer l’onglet</translation>
    </message>
    <message>
        <source>No matching tabs</source>
        <translation>Aucun onglet correspondant</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Rouvrir l’onglet fermé</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nouvelle fenêtre privée</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir Réglages Système</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarAgendaEventRow</name>
    <message>
        <source>Edit event</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message>
        <source>Open event link</source>
        <translation>Ouvrir le lien de l’événement</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarCard</name>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir Réglages Système</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Connecter Calendrier</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Afficher les calendriers</translation>
    </message>
    <message>
        <source>Show all calendars</source>
        <translation>Afficher tous les calendriers</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Masquer les événements sur la journée</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Connectez vos calendriers pour voir les événements ici.</translation>
    </message>
    <message>
        <source>Filter calendars</source>
        <translation>Filtrer les calendriers</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>All calendars are hidden</source>
        <translation>Tous les calendriers sont masqués</translation>
    </message>
    <message>
        <source>No events or reminders on this day</source>
        <translation>Aucun événement ni rappel ce jour-là</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>Aucun événement ce jour-là</translation>
    </message>
    <message>
        <source>See each day&apos;s reminders here too.</source>
        <translation>Voyez aussi ici les rappels de chaque jour.</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
    <message>
        <source>Up next</source>
        <translation>À suivre</translation>
    </message>
    <message>
        <source>No events or reminders today</source>
        <translation>Aucun événement ni rappel aujourd’hui</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Rien d’autre aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>See today&apos;s reminders here too.</source>
        <translation>Voyez aussi ici les rappels d’aujourd’hui.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Calendar view</source>
        <translation>Vue du calendrier</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Ouvrir Calendrier</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Events appear here once Evolution Data Server runs.</source>
        <translation>Aucun service de calendrier ne fonctionne sur cet ordinateur. Les événements s’afficheront ici dès qu’Evolution Data Server fonctionnera.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarDeleteConfirmation</name>
    <message>
        <source>Delete this repeating event?</source>
        <translation>Supprimer cet événement récurrent ?</translation>
    </message>
    <message>
        <source>Delete this event?</source>
        <translation>Supprimer cet événement ?</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conserver</translation>
    </message>
    <message>
        <source>All future events</source>
        <translation>Tous les événements futurs</translation>
    </message>
    <message>
        <source>Only this event</source>
        <translation>Cet événement seulement</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventEditor</name>
    <message>
        <source>Back to events</source>
        <translation>Retour aux événements</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Titre de l’événement</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>The event ends before it starts.</source>
        <translation>L’événement se termine avant de commencer.</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Event link</source>
        <translation>Lien de l’événement</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Changes apply only to this occurrence.</source>
        <translation>Les modifications ne s’appliquent qu’à cette occurrence.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Supprimer l’événement</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Créer l’événement</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventRow</name>
    <message>
        <source>Repeats</source>
        <translation>Se répète</translation>
    </message>
    <message>
        <source>Open event link</source>
        <translation>Ouvrir le lien de l’événement</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Supprimer l’événement</translation>
    </message>
    <message>
        <source>Read-only calendar</source>
        <translation>Calendrier en lecture seule</translation>
    </message>
    <message>
        <source>Delete event…</source>
        <translation>Supprimer l’événement…</translation>
    </message>
</context>
<context>
    <name>morvick::ClaudeCodeSettingsSection</name>
    <message>
        <source>Morvick’s hooks in Claude Code’s settings report running sessions, questions and permission requests to the Dock. Your other hooks are kept.</source>
        <translation>Les hooks de Morvick dans les réglages de Claude Code signalent au Dock les sessions en cours, les questions et les demandes d’autorisation. Vos autres hooks sont conservés.</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Needs an update</source>
        <translation>Mise à jour nécessaire</translation>
    </message>
    <message>
        <source>Update Hooks</source>
        <translation>Mettre à jour les hooks</translation>
    </message>
    <message>
        <source>Remove Hooks</source>
        <translation>Supprimer les hooks</translation>
    </message>
</context>
<context>
    <name>morvick::DockApplicationCard</name>
    <message>
        <source>Open App</source>
        <translation>Ouvrir l’app</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Type de widget</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icône (par défaut)</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Choisir des dossiers</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Other…</source>
        <translation>Autre…</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Restore Default Folders</source>
        <translation>Rétablir les dossiers par défaut</translation>
    </message>
    <message>
        <source>Up to six folders.</source>
        <translation>Jusqu’à six dossiers.</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardDateChip</name>
    <message>
        <source>Shows a calendar to pick the day</source>
        <translation>Affiche un calendrier pour choisir le jour</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardMonthPicker</name>
    <message>
        <source>Previous month</source>
        <translation>Mois précédent</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mois suivant</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardSearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardTimeField</name>
    <message>
        <source>Time</source>
        <comment>Time field</comment>
        <translation>Heure</translation>
    </message>
</context>
<context>
    <name>morvick::DockView</name>
    <message>
        <source>Clipboard History</source>
        <comment>Dock</comment>
        <translation>Historique du presse-papiers</translation>
    </message>
    <message>
        <source>Trash</source>
        <comment>Dock item</comment>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>Apps</source>
        <comment>Default app folder name</comment>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Nothing copied yet</source>
        <translation>Rien n’a encore été copié</translation>
    </message>
    <message>
        <source>Spacer</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Fermé</translation>
    </message>
    <message>
        <source>Notifications: %1</source>
        <comment>Dock badge</comment>
        <translation>Notifications : %1</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Use Live Widget</source>
        <translation>Utiliser le widget en direct</translation>
    </message>
</context>
<context>
    <name>morvick::FolderStackView</name>
    <message>
        <source>Open in Finder</source>
        <translation>Ouvrir dans le Finder</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Ce dossier est vide</translation>
    </message>
    <message>
        <source>Open in File Manager</source>
        <translation>Ouvrir dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>morvick::MonthCalendarView</name>
    <message>
        <source>Contains events</source>
        <translation>Contient des événements</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Mois précédent</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mois suivant</translation>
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
    <message>
        <source>Classic</source>
        <translation>Classique</translation>
    </message>
</context>
<context>
    <name>morvick::MusicPlayerCard</name>
    <message>
        <source>Playback position</source>
        <translation>Position de lecture</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aléatoire</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répéter</translation>
    </message>
    <message>
        <source>Output Volume</source>
        <extracomment>Audio</extracomment>
        <translation>Volume de sortie</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Connecter le lecteur</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir les Réglages Système</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
    <message>
        <source>Cover unavailable. Try again.</source>
        <extracomment>Artwork failure</extracomment>
        <translation>Pochette indisponible. Réessayez.</translation>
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
        <source>Volume controlled by device</source>
        <extracomment>Audio</extracomment>
        <translation>Volume contrôlé par l’appareil</translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Ajouter aux favoris</translation>
    </message>
</context>
<context>
    <name>morvick::NetworkAccessWindow</name>
    <message>
        <source>Allow location access</source>
        <translation>Autoriser l’accès à la position</translation>
    </message>
    <message>
        <source>macOS needs location access to show nearby Wi-Fi network names.</source>
        <translation>macOS a besoin d’accéder à la position pour afficher le nom des réseaux Wi-Fi à proximité.</translation>
    </message>
    <message>
        <source>Location access is enabled.</source>
        <translation>L’accès à la position est activé.</translation>
    </message>
    <message>
        <source>Open the Wi-Fi banner to see nearby networks.</source>
        <translation>Ouvrez la bannière Wi-Fi pour voir les réseaux à proximité.</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>En attente de l’accès à la position…</translation>
    </message>
    <message>
        <source>No permission dialog appeared. Open Location Settings and allow Morvick.</source>
        <translation>Aucune demande d’autorisation n’est apparue. Ouvrez les réglages de localisation et autorisez Morvick.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Réglages de localisation…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Autoriser la position</translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <comment>Location permission window</comment>
        <translation>Réseaux Wi-Fi</translation>
    </message>
</context>
<context>
    <name>morvick::ReminderRow</name>
    <message>
        <source>Marks this reminder as done</source>
        <translation>Marque ce rappel comme fait</translation>
    </message>
</context>
<context>
    <name>morvick::RemindersCard</name>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>Open Reminders</source>
        <translation>Ouvrir Rappels</translation>
    </message>
    <message>
        <source>See and add reminders without leaving your work.</source>
        <comment>Reminders</comment>
        <translation>Consultez et ajoutez des rappels sans quitter votre travail.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <comment>Reminders</comment>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>No open reminders</source>
        <comment>Reminders</comment>
        <translation>Aucun rappel en cours</translation>
    </message>
    <message>
        <source>Add a reminder…</source>
        <translation>Ajouter un rappel…</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Créer le rappel</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Tout est fait</translation>
    </message>
    <message>
        <source>%1 more in Reminders</source>
        <comment>Reminders</comment>
        <translation>%1 de plus dans Rappels</translation>
    </message>
    <message>
        <source>Morvick shows your open reminders here and adds new ones to your default list.</source>
        <translation>Morvick affiche ici vos rappels en cours et ajoute les nouveaux à votre liste par défaut.</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Reminders appear here once Evolution Data Server runs.</source>
        <translation>Aucun service de calendrier ne fonctionne sur cet ordinateur. Les rappels s’afficheront ici dès qu’Evolution Data Server fonctionnera.</translation>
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
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <translation>Ouvrir Morvick à l’ouverture de session</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in to your Mac.</source>
        <translation>Ouvre Morvick automatiquement lorsque vous ouvrez une session sur votre Mac.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Morvick&apos;s language, independent of the system&apos;s.</source>
        <translation>La langue de Morvick, indépendante de celle du système.</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in.</source>
        <translation>Ouvrir Morvick automatiquement à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Pin the Desktop’s Favourites</source>
        <translation>Épingler les favoris du bureau</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <translation>Importer le dock du bureau</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you log in.</source>
        <translation>Ouvre Morvick automatiquement lorsque vous ouvrez une session.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>No matching settings</source>
        <translation>Aucun réglage correspondant</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Rechercher dans les réglages</translation>
    </message>
    <message>
        <source>Dock</source>
        <comment>Settings sidebar group</comment>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>Settings sidebar group</comment>
        <translation>Outils</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Settings sidebar group</comment>
        <translation>Système</translation>
    </message>
    <message>
        <source>Bring your pinned apps, folders and compatible Dock preferences into Morvick.</source>
        <translation>Importez dans Morvick vos apps épinglées, vos dossiers et les préférences compatibles du Dock.</translation>
    </message>
    <message>
        <source>Pin the applications your desktop keeps as favourites, as Morvick did at its first start.</source>
        <translation>Épingle les applications que votre bureau garde en favoris, comme Morvick l’a fait à son premier lancement.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsActionsCard</name>
    <message>
        <source>Quick settings</source>
        <translation>Réglages rapides</translation>
    </message>
    <message>
        <source>Choose up to three icons for the Dock.</source>
        <translation>Choisissez jusqu’à trois icônes pour le Dock.</translation>
    </message>
    <message>
        <source>More settings coming soon.</source>
        <translation>D’autres réglages arrivent bientôt.</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsControlPanel</name>
    <message>
        <source>Wi-Fi Settings…</source>
        <translation>Réglages Wi-Fi…</translation>
    </message>
    <message>
        <source>Bluetooth Settings…</source>
        <translation>Réglages Bluetooth…</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Réglages du son…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir les Réglages Système</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Checking status…</source>
        <translation>Vérification de l’état…</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this Mac.</source>
        <translation>Le Wi-Fi n’est pas disponible sur ce Mac.</translation>
    </message>
    <message>
        <source>Wi-Fi is on</source>
        <translation>Le Wi-Fi est activé</translation>
    </message>
    <message>
        <source>Wi-Fi is off</source>
        <translation>Le Wi-Fi est désactivé</translation>
    </message>
    <message>
        <source>Allow location access to see nearby Wi-Fi networks.</source>
        <translation>Autorisez l’accès à la localisation pour voir les réseaux Wi-Fi à proximité.</translation>
    </message>
    <message>
        <source>Turn on Location Services to see nearby Wi-Fi networks.</source>
        <translation>Activez le service de localisation pour voir les réseaux Wi-Fi à proximité.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Réglages de localisation…</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>En attente de l’accès à la localisation…</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Show networks</source>
        <translation>Afficher les réseaux</translation>
    </message>
    <message>
        <source>If no prompt appears, open Location Settings and allow Morvick.</source>
        <translation>Si aucune demande n’apparaît, ouvrez les réglages de localisation et autorisez Morvick.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Réseaux</translation>
    </message>
    <message>
        <source>Refresh networks</source>
        <translation>Actualiser les réseaux</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Wi-Fi action</comment>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Wi-Fi action</comment>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>macOS is hiding network names. Check Morvick in Location Services.</source>
        <translation>macOS masque le nom des réseaux. Vérifiez Morvick dans le service de localisation.</translation>
    </message>
    <message>
        <source>The Wi-Fi networks nearby do not show their names.</source>
        <translation>Les réseaux Wi-Fi à proximité n’affichent pas leur nom.</translation>
    </message>
    <message>
        <source>Looking for networks…</source>
        <translation>Recherche de réseaux…</translation>
    </message>
    <message>
        <source>No nearby networks found.</source>
        <translation>Aucun réseau à proximité.</translation>
    </message>
    <message>
        <source>Network password</source>
        <translation>Mot de passe du réseau</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Bluetooth is on</source>
        <translation>Le Bluetooth est activé</translation>
    </message>
    <message>
        <source>Bluetooth is off</source>
        <translation>Le Bluetooth est désactivé</translation>
    </message>
    <message>
        <source>No paired devices.</source>
        <translation>Aucun appareil jumelé.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Bluetooth</comment>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Bluetooth</comment>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Déconnecter l’appareil</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Connecter l’appareil</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>Déconnecter %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Connecter %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Select device</source>
        <comment>Sound output</comment>
        <translation>Choisir un appareil</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Appareil de sortie</translation>
    </message>
    <message>
        <source>System Default</source>
        <comment>Sound output</comment>
        <translation>Par défaut du système</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <translation>Volume contrôlé par l’appareil</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this computer.</source>
        <translation>Le Wi-Fi n’est pas disponible sur cet ordinateur.</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>%1%</source>
        <comment>Update download progress in per cent</comment>
        <translation>%1 %</translation>
    </message>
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
    <message>
        <source>Any app in the dock can become a live widget. Shift-click a tile, or choose a widget from its menu.</source>
        <translation>Toute app du dock peut devenir un widget en direct. Cliquez avec Maj sur une tuile, ou choisissez un widget dans son menu.</translation>
    </message>
    <message>
        <source>Your desktop</source>
        <translation>Votre bureau</translation>
    </message>
    <message>
        <source>Sound, calendars, Bluetooth and windows come from your desktop’s own services, as soon as they run. Nothing needs to be allowed first.</source>
        <translation>Le son, les calendriers, le Bluetooth et les fenêtres viennent des services de votre bureau dès qu’ils tournent. Rien n’est à autoriser d’abord.</translation>
    </message>
    <message>
        <source>Widgets for calendars, mail and your music players show what those apps share with the desktop.</source>
        <translation>Les widgets des calendriers, du courrier et de vos lecteurs de musique montrent ce que ces apps partagent avec le bureau.</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from its tray icon or in Settings.</source>
        <translation>Votre dock est prêt. Modifiez ce que vous voulez plus tard depuis son icône de la zone de notification ou dans les Paramètres.</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accès</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Essayer</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Choose Mac access</source>
        <translation>Choisir l’accès au Mac</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Vérifier l’accès</translation>
    </message>
    <message>
        <source>Connect apps</source>
        <translation>Connecter des apps</translation>
    </message>
    <message>
        <source>A familiar Dock with live widgets for the apps you use every day.</source>
        <translation>Un Dock familier avec des widgets en direct pour les apps que vous utilisez chaque jour.</translation>
    </message>
    <message>
        <source>A dock with live widgets for the apps you use every day.</source>
        <translation>Un dock avec des widgets en direct pour les apps que vous utilisez chaque jour.</translation>
    </message>
    <message>
        <source>Live widgets</source>
        <translation>Widgets en direct</translation>
    </message>
    <message>
        <source>Music, Calendar, browser tabs, Xcode builds and more, right in your Dock.</source>
        <translation>Musique, Calendrier, onglets du navigateur, compilations Xcode et plus, dans votre Dock.</translation>
    </message>
    <message>
        <source>Music, calendars, browser tabs, terminals and more, right in your dock.</source>
        <translation>Musique, calendriers, onglets du navigateur, terminaux et plus, dans votre dock.</translation>
    </message>
    <message>
        <source>Any edge, any display</source>
        <translation>Tout bord, tout écran</translation>
    </message>
    <message>
        <source>Bottom, top or sides, with its own position on every monitor.</source>
        <translation>En bas, en haut ou sur les côtés, avec sa propre position sur chaque moniteur.</translation>
    </message>
    <message>
        <source>Private by design</source>
        <translation>Privé par conception</translation>
    </message>
    <message>
        <source>Access is optional, granted per app and checked without prompts.</source>
        <translation>L’accès est facultatif, accordé par app et vérifié sans demande.</translation>
    </message>
    <message>
        <source>Setup takes about a minute. You can change everything later in Settings.</source>
        <translation>La configuration prend environ une minute. Vous pourrez tout modifier plus tard dans Réglages.</translation>
    </message>
    <message>
        <source>Try a live widget</source>
        <translation>Essayez un widget en direct</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your Dock, with your style. The preview never changes your apps.</source>
        <translation>Voici exactement son apparence dans votre Dock, avec votre style. L’aperçu ne modifie jamais vos apps.</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your dock, with your style. The preview never changes your apps.</source>
        <translation>Voici exactement son apparence dans votre dock, avec votre style. L’aperçu ne modifie jamais vos apps.</translation>
    </message>
    <message>
        <source>Option-click an app to switch between its icon and widgets.</source>
        <translation>Cliquez sur une app avec Option pour passer de son icône à ses widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to switch between its icon and widgets.</source>
        <translation>Cliquez sur une app avec Maj pour passer de son icône à ses widgets.</translation>
    </message>
    <message>
        <source>Click a widget to open its card with full controls.</source>
        <translation>Cliquez sur un widget pour ouvrir sa carte avec toutes les commandes.</translation>
    </message>
    <message>
        <source>What Morvick uses on this desktop</source>
        <translation>Ce que Morvick utilise sur ce bureau</translation>
    </message>
    <message>
        <source>Your desktop asks no permission for most of what the dock does. Here is what Morvick reads and how it stands now; change it later in Settings.</source>
        <translation>Votre bureau ne demande aucune autorisation pour l’essentiel de ce que fait le dock. Voici ce que Morvick lit et où cela en est ; modifiez-le plus tard dans Réglages.</translation>
    </message>
    <message>
        <source>Choose your Mac access</source>
        <translation>Choisissez l’accès au Mac</translation>
    </message>
    <message>
        <source>Morvick asks only for what a feature uses. Each item is optional and can be changed later in Settings → Integrations.</source>
        <translation>Morvick ne demande que ce qu’une fonction utilise. Chaque élément est facultatif et modifiable plus tard dans Réglages → Intégrations.</translation>
    </message>
    <message>
        <source>Window control</source>
        <translation>Contrôle des fenêtres</translation>
    </message>
    <message>
        <source>The window manager lets Morvick list, raise, minimise and arrange windows; your desktop asks no permission for it.</source>
        <translation>Le gestionnaire de fenêtres permet à Morvick de lister, afficher, réduire et organiser les fenêtres ; votre bureau ne demande aucune autorisation pour cela.</translation>
    </message>
    <message>
        <source>The window manager does not answer Morvick&apos;s window requests.</source>
        <translation>Le gestionnaire de fenêtres ne répond pas aux demandes de fenêtres de Morvick.</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message>
        <source>Window pictures</source>
        <translation>Images des fenêtres</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message>
        <source>Window previews and the minimise animation read window pictures from the X server.</source>
        <translation>Les aperçus de fenêtres et l’animation de réduction lisent les images des fenêtres depuis le serveur X.</translation>
    </message>
    <message>
        <source>The X server refuses window pictures to Morvick, so previews show window titles only.</source>
        <translation>Le serveur X refuse les images des fenêtres à Morvick ; les aperçus n’affichent donc que les titres.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Shows your events from the desktop&apos;s calendar server (Evolution Data Server) and creates or edits events only when you ask.</source>
        <translation>Affiche vos événements depuis le serveur de calendriers du bureau (Evolution Data Server) et ne crée ou modifie des événements que sur demande.</translation>
    </message>
    <message>
        <source>The desktop&apos;s calendar server (Evolution Data Server) is not running. It starts with your calendar app; then your events show here.</source>
        <translation>Le serveur de calendriers du bureau (Evolution Data Server) ne fonctionne pas. Il démarre avec votre app de calendrier ; vos événements s’affichent alors ici.</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recommandé</translation>
    </message>
    <message>
        <source>Manages windows, mirrors notification badges, pastes from Clipboard History and reads ChatGPT, Calculator and terminal windows.</source>
        <translation>Gère les fenêtres, reflète les pastilles de notification, colle depuis l’Historique du presse-papiers et lit les fenêtres de ChatGPT, Calculette et des terminaux.</translation>
    </message>
    <message>
        <source>Open Accessibility</source>
        <translation>Ouvrir Accessibilité</translation>
    </message>
    <message>
        <source>In System Settings, turn on Morvick, then come back here.</source>
        <translation>Dans Réglages Système, activez Morvick, puis revenez ici.</translation>
    </message>
    <message>
        <source>Open Settings…</source>
        <translation>Ouvrir Réglages…</translation>
    </message>
    <message>
        <source>Allow Calendar</source>
        <translation>Autoriser Calendrier</translation>
    </message>
    <message>
        <source>Shows your events in the Calendar widget and creates or edits events only when you ask.</source>
        <translation>Affiche vos événements dans le widget Calendrier et ne crée ou modifie des événements que sur demande.</translation>
    </message>
    <message>
        <source>Location for Wi-Fi</source>
        <translation>Localisation pour le Wi-Fi</translation>
    </message>
    <message>
        <source>macOS shows nearby Wi-Fi names only to apps with location access. Morvick never reads your coordinates.</source>
        <translation>macOS n’affiche les noms des réseaux Wi-Fi proches qu’aux apps ayant accès à la localisation. Morvick ne lit jamais vos coordonnées.</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Autoriser la localisation</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Accès complet au disque</translation>
    </message>
    <message>
        <source>macOS keeps the Trash folder private. With access, the Trash fills and empties the instant you move something, like the native Dock; without it, Morvick asks Finder every second.</source>
        <translation>macOS garde le dossier de la Corbeille privé. Avec l’accès, la Corbeille se remplit et se vide instantanément, comme dans le Dock natif ; sans lui, Morvick interroge le Finder chaque seconde.</translation>
    </message>
    <message>
        <source>Open Full Disk Access…</source>
        <translation>Ouvrir Accès complet au disque…</translation>
    </message>
    <message>
        <source>Turn on Morvick in the list. macOS may ask to reopen Morvick to apply it.</source>
        <translation>Activez Morvick dans la liste. macOS peut demander de rouvrir Morvick pour l’appliquer.</translation>
    </message>
    <message>
        <source>Open Login Items…</source>
        <translation>Ouvrir Ouverture…</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Ouvrir à la connexion</translation>
    </message>
    <message>
        <source>Allow Morvick in Login Items to finish enabling startup.</source>
        <translation>Autorisez Morvick dans Ouverture pour terminer l’activation au démarrage.</translation>
    </message>
    <message>
        <source>Keeps your Dock ready every time you sign in.</source>
        <translation>Garde votre Dock prêt à chaque connexion.</translation>
    </message>
    <message>
        <source>Keeps your dock ready every time you sign in.</source>
        <translation>Garde votre dock prêt à chaque connexion.</translation>
    </message>
    <message>
        <source>%1 of %2 enabled</source>
        <comment>Welcome access progress</comment>
        <translation>%1 sur %2 activés</translation>
    </message>
    <message>
        <source>Updates automatically</source>
        <translation>Mise à jour automatique</translation>
    </message>
    <message>
        <source>Location and Full Disk Access are not needed here: this desktop shows Wi-Fi names and the Trash to Morvick without asking. Checking access never shows a dialog.</source>
        <translation>La localisation et l’accès complet au disque ne sont pas nécessaires ici : ce bureau montre à Morvick les noms des réseaux Wi-Fi et la Corbeille sans rien demander. Vérifier l’accès n’affiche jamais de dialogue.</translation>
    </message>
    <message>
        <source>Bluetooth is requested only when you open the Bluetooth panel. Checking access never shows a dialog.</source>
        <translation>Le Bluetooth n’est demandé qu’à l’ouverture du panneau Bluetooth. Vérifier l’accès n’affiche jamais de dialogue.</translation>
    </message>
    <message>
        <source>Connect the apps you use</source>
        <translation>Connectez les apps que vous utilisez</translation>
    </message>
    <message>
        <source>Music players, calendars and mail share what their widgets show with the desktop on their own, so they need nothing here. The coding agent connects through hooks on this computer.</source>
        <translation>Les lecteurs de musique, les calendriers et la messagerie partagent d’eux-mêmes avec le bureau ce que montrent leurs widgets : ils n’ont besoin de rien ici. L’agent de programmation se connecte par des hooks sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Automation lets a widget talk to its app — play music, read tabs or create notes. macOS asks once per app, and only when you click Enable.</source>
        <translation>L’automatisation permet à un widget de parler à son app — lire de la musique, lire des onglets ou créer des notes. macOS demande une fois par app, et seulement quand vous cliquez sur Activer.</translation>
    </message>
    <message>
        <source>You&apos;re all set</source>
        <translation>Tout est prêt</translation>
    </message>
    <message>
        <source>Morvick is in your Dock. A few things worth knowing:</source>
        <translation>Morvick est dans votre Dock. Quelques points utiles :</translation>
    </message>
    <message>
        <source>Morvick is on your desktop. A few things worth knowing:</source>
        <translation>Morvick est sur votre bureau. Quelques points utiles :</translation>
    </message>
    <message>
        <source>%1 apps connected</source>
        <comment>Welcome summary</comment>
        <translation>%1 apps connectées</translation>
    </message>
    <message>
        <source>1 app connected</source>
        <comment>Welcome summary</comment>
        <translation>1 app connectée</translation>
    </message>
    <message>
        <source>No apps connected yet</source>
        <translation>Aucune app connectée pour l’instant</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>Non activé</translation>
    </message>
    <message>
        <source>Option-click an app to cycle its widgets.</source>
        <translation>Cliquez sur une app avec Option pour parcourir ses widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to cycle its widgets.</source>
        <translation>Cliquez sur une app avec Maj pour parcourir ses widgets.</translation>
    </message>
    <message>
        <source>Right-click the Dock for position and settings.</source>
        <translation>Cliquez avec le bouton droit sur le Dock pour la position et les réglages.</translation>
    </message>
    <message>
        <source>Right-click the dock for position and settings.</source>
        <translation>Cliquez avec le bouton droit sur le dock pour la position et les réglages.</translation>
    </message>
    <message>
        <source>Drag apps, folders and files to pin them.</source>
        <translation>Faites glisser des apps, dossiers et fichiers pour les épingler.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the menu bar icon.</source>
        <translation>Ouvrez Réglages à tout moment depuis l’icône de la barre des menus.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the tray icon.</source>
        <translation>Ouvrez Réglages à tout moment depuis l’icône de la zone de notification.</translation>
    </message>
</context>
<context>
    <name>ClipboardPaste</name>
    <message>
        <source>Choose a destination app before opening clipboard history.</source>
        <comment>Paste</comment>
        <translation>Choisissez une application de destination avant d’ouvrir l’historique du presse-papiers.</translation>
    </message>
    <message>
        <source>Item copied. Allow Morvick in Accessibility, then select the item again to paste.</source>
        <comment>Paste permission</comment>
        <translation>Élément copié. Autorisez Morvick dans Accessibilité, puis sélectionnez à nouveau l’élément pour le coller.</translation>
    </message>
    <message>
        <source>Could not restore the destination app. The item remains copied.</source>
        <comment>Paste failure</comment>
        <translation>Impossible de rétablir l’application de destination. L’élément reste copié.</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardHistoryCard</name>
    <message>
        <source>Unpin item</source>
        <translation>Désépingler l’élément</translation>
    </message>
    <message>
        <source>Pin item</source>
        <translation>Épingler l’élément</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Supprimer l’élément</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historique du presse-papiers</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Suspendre la capture</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Effacer l’historique non épinglé</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conserver</translation>
    </message>
    <message>
        <source>Search clipboard</source>
        <translation>Rechercher dans le presse-papiers</translation>
    </message>
    <message>
        <source>Reset Saved History…</source>
        <translation>Réinitialiser l’historique enregistré…</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Alt-click to copy only.</source>
        <translation>Cliquez pour coller dans l’application précédente. Alt-clic pour copier seulement.</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Shift-click to copy only.</source>
        <translation>Cliquez pour coller dans l’application précédente. Maj-clic pour copier seulement.</translation>
    </message>
    <message>
        <source>Resume capture</source>
        <translation>Reprendre la capture</translation>
    </message>
    <message>
        <source>No copied items</source>
        <translation>Aucun élément copié</translation>
    </message>
    <message>
        <source>Copied text, files and images appear here.</source>
        <translation>Le texte, les fichiers et les images copiés apparaissent ici.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Aucun résultat pour « %1 »</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Vérifiez l’orthographe ou essayez une nouvelle recherche.</translation>
    </message>
    <message>
        <source>Clear unpinned history?</source>
        <translation>Effacer l’historique non épinglé ?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Delete the saved history?</source>
        <translation>Supprimer l’historique enregistré ?</translation>
    </message>
    <message>
        <source>The saved file and its key are deleted; what this card lists now is kept and saved afresh.</source>
        <translation>Le fichier enregistré et sa clé sont supprimés ; ce que cette carte affiche est conservé et enregistré à nouveau.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Pinned items stay. This can&apos;t be undone.</source>
        <translation>Les éléments épinglés restent. Cette action est irréversible.</translation>
    </message>
</context>
<context>
    <name>FoldersTile</name>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
</context>
<context>
    <name>KeyEvents</name>
    <message>
        <source>No keyboard can be pressed on this desktop.</source>
        <translation>Aucune touche ne peut être pressée sur ce bureau.</translation>
    </message>
    <message>
        <source>This key does not exist on the keyboard.</source>
        <translation>Cette touche n’existe pas sur le clavier.</translation>
    </message>
    <message>
        <source>The application is no longer in front.</source>
        <translation>L’application n’est plus au premier plan.</translation>
    </message>
</context>
<context>
    <name>JWLibrary</name>
    <message>
        <source>This passage is unavailable. Try again or open JW Library.</source>
        <comment>JW Bible</comment>
        <translation>Ce passage n’est pas disponible. Réessayez ou ouvrez JW Library.</translation>
    </message>
    <message>
        <source>Daily text is unavailable. Try again or open the official page.</source>
        <comment>JW reading</comment>
        <translation>Le texte du jour n’est pas disponible. Réessayez ou ouvrez la page officielle.</translation>
    </message>
    <message>
        <source>The page could not be read.</source>
        <translation>La page n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>The server answered with an error.</source>
        <translation>Le serveur a répondu par une erreur.</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Chargement du texte du jour…</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Music videos are unavailable. Try again later.</source>
        <comment>JW music videos</comment>
        <translation>Les vidéos musicales ne sont pas disponibles. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>Music videos</source>
        <comment>JW music videos</comment>
        <translation>Vidéos musicales</translation>
    </message>
    <message>
        <source>“%1” could not be played.</source>
        <comment>JW music videos</comment>
        <translation>Impossible de lire « %1 ».</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>JW Library</source>
        <translation>JW Library</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Lecture en cours</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactif</translation>
    </message>
</context>
<context>
    <name>morvick::JWLibraryCard</name>
    <message>
        <source>Daily text</source>
        <translation>Texte du jour</translation>
    </message>
    <message>
        <source>Bible</source>
        <translation>Bible</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Jour précédent</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Jour suivant</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Chargement du texte du jour…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Open online</source>
        <translation>Ouvrir en ligne</translation>
    </message>
    <message>
        <source>Read in JW Library</source>
        <translation>Lire dans JW Library</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapitre</translation>
    </message>
    <message>
        <source>Verse</source>
        <translation>Verset</translation>
    </message>
    <message>
        <source>Loading passage…</source>
        <translation>Chargement du passage…</translation>
    </message>
    <message>
        <source>Previous verse</source>
        <translation>Verset précédent</translation>
    </message>
    <message>
        <source>Next verse</source>
        <translation>Verset suivant</translation>
    </message>
    <message>
        <source>Meetings</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Marquer comme lu</translation>
    </message>
    <message>
        <source>%1 %2:%3</source>
        <translation>%1 %2:%3</translation>
    </message>
    <message>
        <source>Music videos</source>
        <translation>Vidéos musicales</translation>
    </message>
</context>
<context>
    <name>Mail</name>
    <message>
        <source>Mail is unavailable.</source>
        <translation>Mail n’est pas disponible.</translation>
    </message>
    <message>
        <source>Open Mail to connect your mailboxes.</source>
        <comment>Mail</comment>
        <translation>Ouvrez Mail pour connecter vos boîtes aux lettres.</translation>
    </message>
    <message>
        <source>See messages</source>
        <translation>Voir les messages</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Tout est lu</translation>
    </message>
    <message>
        <source>%1 unread</source>
        <translation>%1 non lus</translation>
    </message>
    <message>
        <source>No subject</source>
        <comment>Mail</comment>
        <translation>Sans objet</translation>
    </message>
    <message>
        <source>Connect Mail to view your mailboxes and recent messages.</source>
        <comment>Mail</comment>
        <translation>Connectez Mail pour voir vos boîtes aux lettres et vos messages récents.</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <comment>Mail</comment>
        <translation>Boîtes aux lettres</translation>
    </message>
</context>
<context>
    <name>morvick::EmailCard</name>
    <message>
        <source>Mailboxes</source>
        <translation>Boîtes aux lettres</translation>
    </message>
    <message>
        <source>New Email</source>
        <translation>Nouvel e-mail</translation>
    </message>
    <message>
        <source>Mail view</source>
        <translation>Vue de Mail</translation>
    </message>
    <message>
        <source>Connect Mail</source>
        <translation>Connecter Mail</translation>
    </message>
    <message>
        <source>Open Mail</source>
        <translation>Ouvrir Mail</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>No messages in this mailbox.</source>
        <translation>Aucun message dans cette boîte.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>Ouvrir dans Mail</translation>
    </message>
    <message>
        <source>Reply in Mail</source>
        <translation>Répondre dans Mail</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Review and send in your email app.</source>
        <translation>Relisez et envoyez depuis votre application de messagerie.</translation>
    </message>
    <message>
        <source>Continue in Email</source>
        <translation>Continuer dans l’e-mail</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Non lu</translation>
    </message>
    <message>
        <source>Could not open the email: %1</source>
        <translation>Impossible d’ouvrir l’e-mail : %1</translation>
    </message>
</context>
<context>
    <name>TerminalActivity</name>
    <message>
        <source>Shell ready</source>
        <translation>Shell prêt</translation>
    </message>
    <message>
        <source>No open windows</source>
        <translation>Aucune fenêtre ouverte</translation>
    </message>
    <message>
        <source>Terminal closed</source>
        <translation>Terminal fermé</translation>
    </message>
    <message>
        <source>Open the terminal to start a session.</source>
        <translation>Ouvrez le terminal pour démarrer une session.</translation>
    </message>
    <message>
        <source>Activity unavailable</source>
        <translation>Activité indisponible</translation>
    </message>
    <message>
        <source>No command running</source>
        <translation>Aucune commande en cours</translation>
    </message>
</context>
<context>
    <name>DeveloperCard</name>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
</context>
<context>
    <name>TerminalActivityCard</name>
    <message>
        <source>Terminal activity</source>
        <translation>Activité du terminal</translation>
    </message>
    <message>
        <source>Open terminal</source>
        <translation>Ouvrir le terminal</translation>
    </message>
</context>
<context>
    <name>EditorProjects</name>
    <message>
        <source>Opens the project</source>
        <translation>Ouvre le projet</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Projets récents</translation>
    </message>
    <message>
        <source>Open a folder in %1</source>
        <translation>Ouvrez un dossier dans %1</translation>
    </message>
    <message>
        <source>Click one to open it in %1.</source>
        <translation>Cliquez sur l’un d’eux pour l’ouvrir dans %1.</translation>
    </message>
    <message>
        <source>Search Projects</source>
        <translation>Rechercher des projets</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>Loading projects…</source>
        <translation>Chargement des projets…</translation>
    </message>
    <message>
        <source>No projects match.</source>
        <translation>Aucun projet ne correspond.</translation>
    </message>
    <message>
        <source>No recent projects. Open a folder in %1 and it shows up here.</source>
        <translation>Aucun projet récent. Ouvrez un dossier dans %1 et il apparaîtra ici.</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Ouvrir le projet</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>Ouvrir dans le Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>in %1 sec.</source>
        <translation>dans %1 s</translation>
    </message>
    <message>
        <source>in %1 hr.</source>
        <translation>dans %1 h</translation>
    </message>
    <message>
        <source>in %1 d.</source>
        <translation>dans %1 j</translation>
    </message>
    <message>
        <source>in %1 wk.</source>
        <translation>dans %1 sem.</translation>
    </message>
    <message>
        <source>in %1 mo.</source>
        <translation>dans %1 mois</translation>
    </message>
    <message>
        <source>in %1 yr.</source>
        <translation>dans %1 an(s)</translation>
    </message>
    <message>
        <source>in %1 min.</source>
        <translation>dans %1 min</translation>
    </message>
    <message>
        <source>%1 sec. ago</source>
        <translation>il y a %1 s</translation>
    </message>
    <message>
        <source>%1 min. ago</source>
        <translation>il y a %1 min</translation>
    </message>
    <message>
        <source>%1 hr. ago</source>
        <translation>il y a %1 h</translation>
    </message>
    <message>
        <source>%1 d. ago</source>
        <translation>il y a %1 j</translation>
    </message>
    <message>
        <source>%1 wk. ago</source>
        <translation>il y a %1 sem.</translation>
    </message>
    <message>
        <source>%1 mo. ago</source>
        <translation>il y a %1 mois</translation>
    </message>
    <message>
        <source>%1 yr. ago</source>
        <translation>il y a %1 an(s)</translation>
    </message>
</context>
<context>
    <name>ChatActivity</name>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Requiert votre attention</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Recent chat</source>
        <translation>Conversation récente</translation>
    </message>
</context>
<context>
    <name>ActiveChat</name>
    <message>
        <source>Current chat</source>
        <translation>Conversation actuelle</translation>
    </message>
</context>
<context>
    <name>NativeChat</name>
    <message>
        <source>Open the ChatGPT app to connect.</source>
        <translation>Ouvrez l’app ChatGPT pour vous connecter.</translation>
    </message>
    <message>
        <source>Allow Accessibility to read the open ChatGPT app.</source>
        <translation>Autorisez l’Accessibilité pour lire l’app ChatGPT ouverte.</translation>
    </message>
    <message>
        <source>ChatGPT did not expose a readable window. Show its main window and try again.</source>
        <translation>ChatGPT n’a exposé aucune fenêtre lisible. Affichez sa fenêtre principale et réessayez.</translation>
    </message>
    <message>
        <source>This conversation is unavailable. Refresh the ChatGPT sidebar.</source>
        <translation>Cette conversation n’est pas disponible. Actualisez la barre latérale de ChatGPT.</translation>
    </message>
</context>
<context>
    <name>AskChatGPT</name>
    <message>
        <source>Allow Morvick in Accessibility to send prompts to ChatGPT.</source>
        <translation>Autorisez Morvick dans Accessibilité pour envoyer des requêtes à ChatGPT.</translation>
    </message>
    <message>
        <source>ChatGPT did not come forward. Try again.</source>
        <translation>ChatGPT n’est pas passé au premier plan. Réessayez.</translation>
    </message>
    <message>
        <source>ChatGPT did not open a new chat, so the prompt was not sent.</source>
        <translation>ChatGPT n’a pas ouvert de nouvelle conversation : la requête n’a pas été envoyée.</translation>
    </message>
</context>
<context>
    <name>ChatGPTTile</name>
    <message>
        <source>Waiting for you</source>
        <translation>Vous attend</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>Rédaction…</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Réponse prête</translation>
    </message>
    <message>
        <source>Needs Accessibility</source>
        <translation>Requiert l’Accessibilité</translation>
    </message>
    <message>
        <source>Show its window</source>
        <translation>Affichez sa fenêtre</translation>
    </message>
    <message>
        <source>Not open</source>
        <translation>Non ouvert</translation>
    </message>
    <message>
        <source>Last chat</source>
        <translation>Dernière conversation</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Afficher les commandes</translation>
    </message>
</context>
<context>
    <name>ChatGPTCard</name>
    <message>
        <source>Ask ChatGPT…</source>
        <translation>Demandez à ChatGPT…</translation>
    </message>
    <message>
        <source>Send to ChatGPT</source>
        <translation>Envoyer à ChatGPT</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>Opens a new chat in ChatGPT and sends it.</source>
        <translation>Ouvre une nouvelle discussion dans ChatGPT et l’envoie.</translation>
    </message>
    <message>
        <source>Connect to the %1 app running on this computer.</source>
        <translation>Connectez-vous à l’app %1 ouverte sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Connecter %1</translation>
    </message>
    <message>
        <source>No chats in progress</source>
        <translation>Aucune discussion en cours</translation>
    </message>
    <message>
        <source>Chat status unavailable</source>
        <translation>État des discussions indisponible</translation>
    </message>
    <message>
        <source>%1 is waiting for you</source>
        <translation>%1 vous attend</translation>
    </message>
    <message>
        <source>Writing a response…</source>
        <translation>Rédaction d’une réponse…</translation>
    </message>
    <message>
        <source>Working on it…</source>
        <translation>En cours de travail…</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Réponse prête</translation>
    </message>
    <message>
        <source>Answer in %1</source>
        <translation>Répondre dans %1</translation>
    </message>
    <message>
        <source>Read the answer</source>
        <translation>Lire la réponse</translation>
    </message>
    <message>
        <source>Open chat</source>
        <translation>Ouvrir la discussion</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>Ask ChatGPT</source>
        <translation>Demander à ChatGPT</translation>
    </message>
    <message>
        <source>Send as New Chat</source>
        <translation>Envoyer comme nouvelle conversation</translation>
    </message>
</context>
<context>
    <name>morvick::MinimizeSettingsSection</name>
    <message>
        <source>Minimize windows into their Dock tile</source>
        <translation>Réduire les fenêtres dans leur icône du Dock</translation>
    </message>
    <message>
        <source>A window you minimize flies into its application&apos;s tile, however you minimize it.</source>
        <translation>Une fenêtre que vous réduisez s’envole vers l’icône de son application, quelle que soit la façon de la réduire.</translation>
    </message>
</context>
<context>
    <name>morvick::AppearanceSettingsPage</name>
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
        <source>Display %1</source>
        <translation>Écran %1</translation>
    </message>
    <message>
        <source>Uses the desktop&apos;s own colors and follows its accessibility settings.</source>
        <translation>Utilise les couleurs du bureau et suit ses réglages d’accessibilité.</translation>
    </message>
    <message>
        <source>Applies to the Dock, widgets and their panels.</source>
        <translation>S’applique au Dock, aux widgets et à leurs panneaux.</translation>
    </message>
    <message>
        <source>Default position</source>
        <translation>Position par défaut</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Icon size</source>
        <translation>Taille des icônes</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Agrandissement</translation>
    </message>
    <message>
        <source>Icons and widgets grow as the pointer passes over them.</source>
        <translation>Les icônes et widgets grandissent au passage du pointeur.</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Niveau d’agrandissement</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Style du Dock</translation>
    </message>
    <message>
        <source>Desktop</source>
        <comment>Dock style that follows the desktop</comment>
        <translation>Bureau</translation>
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
        <source>Dock color</source>
        <translation>Couleur du Dock</translation>
    </message>
    <message>
        <source>Highlights in widgets and cards. Settings and the tray icon use Morvick colors.</source>
        <translation>Accents des widgets et des cartes. Les réglages et l’icône de la zone de notification utilisent les couleurs de Morvick.</translation>
    </message>
    <message>
        <source>Desktop accent</source>
        <translation>Accent du bureau</translation>
    </message>
    <message>
        <source>Custom color</source>
        <translation>Couleur personnalisée</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <translation>Position à l’écran</translation>
    </message>
    <message>
        <source>Its own position, or the default.</source>
        <translation>Sa propre position, ou celle par défaut.</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <translation>Marge de l’écran</translation>
    </message>
    <message>
        <source>Distance between the Dock and the edge of the screen.</source>
        <translation>Distance entre le Dock et le bord de l’écran.</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Écrans</translation>
    </message>
    <message>
        <source>Show Morvick on %1</source>
        <comment>Display toggle</comment>
        <translation>Afficher Morvick sur %1</translation>
    </message>
    <message>
        <source>Morvick leaves the displays you turn off, and reserves no space there.</source>
        <translation>Morvick quitte les écrans que vous désactivez et n’y réserve aucun espace.</translation>
    </message>
</context>
<context>
    <name>morvick::BehaviorSettingsPage</name>
    <message>
        <source>Like a desktop panel: maximized and tiled windows stop at Morvick. Full-screen windows are unaffected.</source>
        <translation>Comme un panneau du bureau : les fenêtres agrandies et juxtaposées s’arrêtent à Morvick. Les fenêtres en plein écran ne sont pas concernées.</translation>
    </message>
    <message>
        <source>The Dock hides while the window in front touches it, and in full screen. It returns when the pointer reaches the edge.</source>
        <translation>Le Dock se masque quand la fenêtre au premier plan le touche, et en plein écran. Il revient quand le pointeur atteint le bord.</translation>
    </message>
    <message>
        <source>Windows can go under the Dock.</source>
        <translation>Les fenêtres peuvent passer sous le Dock.</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <translation>Masquer et afficher automatiquement le Dock</translation>
    </message>
    <message>
        <source>The Dock slides away and returns when the pointer reaches the screen edge.</source>
        <translation>Le Dock glisse hors de l’écran et revient quand le pointeur atteint le bord.</translation>
    </message>
    <message>
        <source>Show indicators for open applications</source>
        <translation>Afficher les indicateurs des applications ouvertes</translation>
    </message>
    <message>
        <source>A dot under each app that is running.</source>
        <translation>Un point sous chaque app en cours d’exécution.</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <translation>Afficher les aperçus des fenêtres</translation>
    </message>
    <message>
        <source>Resting the pointer on an open app shows its windows on this desktop; click one to bring it forward. Morvick captures them only while the preview is open.</source>
        <translation>Laisser le pointeur sur une app ouverte affiche ses fenêtres sur ce bureau ; cliquez sur l’une d’elles pour la mettre au premier plan. Morvick ne les capture que pendant que l’aperçu est ouvert.</translation>
    </message>
    <message>
        <source>Screen recording needed</source>
        <translation>Enregistrement de l’écran requis</translation>
    </message>
    <message>
        <source>Allow Morvick to record the screen in Settings → Privacy.</source>
        <translation>Autorisez Morvick à enregistrer l’écran dans Paramètres → Confidentialité.</translation>
    </message>
    <message>
        <source>Allow window previews</source>
        <translation>Autoriser les aperçus</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <translation>Dock du bureau</translation>
    </message>
    <message>
        <source>Show the desktop&apos;s own dock alongside Morvick</source>
        <translation>Afficher le dock du bureau à côté de Morvick</translation>
    </message>
    <message>
        <source>Restore the desktop&apos;s dock when quitting</source>
        <translation>Rétablir le dock du bureau en quittant</translation>
    </message>
    <message>
        <source>Turn off to keep the desktop&apos;s dock hiding after quitting. It can still appear at the screen edge.</source>
        <translation>Désactivez pour que le dock du bureau reste masqué après avoir quitté. Il peut encore apparaître au bord de l’écran.</translation>
    </message>
    <message>
        <source>Desktop settings</source>
        <translation>Réglages du bureau</translation>
    </message>
    <message>
        <source>Window minimizing effects are managed by the desktop. These settings apply to Morvick only.</source>
        <translation>Les effets de réduction des fenêtres sont gérés par le bureau. Ces réglages ne s’appliquent qu’à Morvick.</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Window Management</source>
        <translation>Gestion des fenêtres</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <translation>Quand une fenêtre atteint le Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <translation>Réserver l’espace</translation>
    </message>
    <message>
        <source>Hide the Dock</source>
        <translation>Masquer le Dock</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Ne rien faire</translation>
    </message>
    <message>
        <source>Paused while the Dock automatically hides.</source>
        <translation>En pause tant que le Dock se masque automatiquement.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>Accessibilité requise</translation>
    </message>
    <message>
        <source>Allow Morvick to move windows in Settings → Accessibility.</source>
        <translation>Autorisez Morvick à déplacer les fenêtres dans Paramètres → Accessibilité.</translation>
    </message>
    <message>
        <source>Allow window management</source>
        <translation>Autoriser la gestion des fenêtres</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <translation>Apps que Morvick ne redimensionne jamais</translation>
    </message>
    <message>
        <source>For apps that undo the adjustment. Their windows can still go under the Dock.</source>
        <translation>Pour les apps qui annulent l’ajustement. Leurs fenêtres peuvent encore passer sous le Dock.</translation>
    </message>
    <message>
        <source>Add App…</source>
        <translation>Ajouter une app…</translation>
    </message>
    <message>
        <source>Enable animations</source>
        <translation>Activer les animations</translation>
    </message>
    <message>
        <source>Disabling animations keeps magnification instant. Reduced motion is always respected.</source>
        <translation>Désactiver les animations rend l’agrandissement instantané. La réduction des animations est toujours respectée.</translation>
    </message>
    <message>
        <source>Animate opening applications</source>
        <translation>Animer l’ouverture des applications</translation>
    </message>
    <message>
        <source>An app&apos;s icon bounces while it opens.</source>
        <translation>L’icône d’une app rebondit pendant son ouverture.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Applications (*.desktop)</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animations</translation>
    </message>
</context>
<context>
    <name>XcodeViews</name>
    <message>
        <source>Select Target</source>
        <translation>Choisir la cible</translation>
    </message>
    <message>
        <source>Connect Xcode</source>
        <translation>Connecter Xcode</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Follow Xcode&apos;s active project</source>
        <translation>Suivre le projet actif de Xcode</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schéma</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Build succeeded</source>
        <translation>Compilation réussie</translation>
    </message>
    <message>
        <source>Build failed</source>
        <translation>La compilation a échoué</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Afficher les commandes</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir Réglages Système</translation>
    </message>
    <message>
        <source>Developer Actions</source>
        <translation>Actions de développement</translation>
    </message>
    <message>
        <source>Uses the active project, scheme and destination in Xcode.</source>
        <translation>Utilise le projet, le schéma et la destination actifs dans Xcode.</translation>
    </message>
    <message>
        <source>Uses the project chosen above, with its active scheme and destination.</source>
        <translation>Utilise le projet choisi ci-dessus, avec son schéma et sa destination actifs.</translation>
    </message>
</context>
<context>
    <name>QuickNote</name>
    <message>
        <source>Quick Note</source>
        <translation>Note rapide</translation>
    </message>
    <message>
        <source>Continue in Notes</source>
        <translation>Continuer dans Notes</translation>
    </message>
    <message>
        <source>Save in Morvick&apos;s Notes</source>
        <translation>Enregistrer dans les notes de Morvick</translation>
    </message>
    <message>
        <source>Morvick&apos;s notes file could not be read, so the note was not added.</source>
        <translation>Le fichier de notes de Morvick n’a pas pu être lu ; la note n’a donc pas été ajoutée.</translation>
    </message>
    <message>
        <source>The note could not be saved in Morvick&apos;s notes file.</source>
        <translation>La note n’a pas pu être enregistrée dans le fichier de notes de Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::DraftApplicationCard</name>
    <message>
        <source>Quick Note</source>
        <translation>Note rapide</translation>
    </message>
    <message>
        <source>Capture an idea. The first line becomes the title.</source>
        <translation>Notez une idée. La première ligne devient le titre.</translation>
    </message>
    <message>
        <source>Notes are kept in Morvick&apos;s own notes file.</source>
        <translation>Les notes sont conservées dans le fichier de notes de Morvick.</translation>
    </message>
    <message>
        <source>Note saved</source>
        <comment>Draft saved</comment>
        <translation>Note enregistrée</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message>
        <source>Save Note</source>
        <translation>Enregistrer la note</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeAppShowcase</name>
    <message>
        <source>Pick an app</source>
        <translation>Choisissez une app</translation>
    </message>
    <message>
        <source>Preview %1</source>
        <comment>Welcome app preview</comment>
        <translation>Aperçu de %1</translation>
    </message>
    <message>
        <source>More apps</source>
        <translation>Plus d’apps</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Type de widget</translation>
    </message>
    <message>
        <source>Show app icon</source>
        <translation>Afficher l’icône de l’app</translation>
    </message>
    <message>
        <source>Show widget</source>
        <translation>Afficher le widget</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomePermissionCard</name>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeProgress</name>
    <message>
        <source>Step %1 of %2</source>
        <comment>Welcome progress</comment>
        <translation>Étape %1 sur %2</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomePreviewDock</name>
    <message>
        <source>App icon</source>
        <translation>Icône de l’app</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeConnectionList</name>
    <message>
        <source>Beta</source>
        <translation>Bêta</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installée</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Vérifier l’accès</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Ouvrir et activer</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Connexions aux apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Afficher les apps non installées</translation>
    </message>
</context>
<context>
    <name>morvick::JWMusicVideoSection</name>
    <message>
        <source>Playback position</source>
        <translation>Position de lecture</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aléatoire</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Search music videos</source>
        <translation>Rechercher des vidéos musicales</translation>
    </message>
    <message>
        <source>No music videos match your search.</source>
        <translation>Aucune vidéo musicale ne correspond à votre recherche.</translation>
    </message>
    <message>
        <source>Loading music videos…</source>
        <translation>Chargement des vidéos musicales…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>MeetingService</name>
    <message>
        <source>Muted</source>
        <comment>Microphone state</comment>
        <translation>Coupé</translation>
    </message>
    <message>
        <source>Mic on</source>
        <comment>Meeting widget</comment>
        <translation>Micro activé</translation>
    </message>
    <message>
        <source>Muted (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Coupé (estimé)</translation>
    </message>
    <message>
        <source>Mic on (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Micro activé (estimé)</translation>
    </message>
    <message>
        <source>Allow Morvick in Accessibility to control the microphone in %1.</source>
        <comment>Meeting widget</comment>
        <translation>Autorisez Morvick dans Accessibilité pour contrôler le micro dans %1.</translation>
    </message>
    <message>
        <source>Zoom's microphone control was not found. Is a meeting open?</source>
        <comment>Meeting widget</comment>
        <translation>La commande du micro de Zoom est introuvable. Une réunion est-elle ouverte ?</translation>
    </message>
</context>
<context>
    <name>MeetingControls</name>
    <message>
        <source>Mute or unmute</source>
        <translation>Couper ou réactiver</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Réactiver le micro</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le micro</translation>
    </message>
    <message>
        <source>Muted</source>
        <comment>Microphone state</comment>
        <translation>Coupé</translation>
    </message>
    <message>
        <source>On</source>
        <comment>Microphone state</comment>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Mutes or unmutes the call</source>
        <translation>Coupe ou réactive le micro de l’appel</translation>
    </message>
    <message>
        <source>Just started</source>
        <comment>Meeting duration</comment>
        <translation>Vient de commencer</translation>
    </message>
    <message>
        <source>New messages</source>
        <comment>Meeting widget</comment>
        <translation>Nouveaux messages</translation>
    </message>
    <message>
        <source>1 new message</source>
        <comment>Meeting widget</comment>
        <translation>1 nouveau message</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <comment>Meeting widget</comment>
        <translation>%1 nouveaux messages</translation>
    </message>
    <message>
        <source>%1 min</source>
        <comment>Meeting duration</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <comment>Meeting duration</comment>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 hr, %2 min</source>
        <comment>Meeting duration</comment>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>MeetingTile</name>
    <message>
        <source>Join</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>En appel</translation>
    </message>
    <message>
        <source>No meeting</source>
        <translation>Aucune réunion</translation>
    </message>
    <message>
        <source>No upcoming meetings</source>
        <translation>Aucune réunion à venir</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Événement sans titre</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>encore %1 min</translation>
    </message>
    <message>
        <source>Join on %1</source>
        <comment>Join a meeting</comment>
        <translation>Rejoindre sur %1</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>The microphone uses Zoom's Meeting menu, so Morvick needs Accessibility.</source>
        <translation>Le micro passe par le menu Réunion de Zoom : Morvick a donc besoin d’Accessibilité.</translation>
    </message>
    <message>
        <source>The microphone brings Zoom forward and uses its Alt+A shortcut.</source>
        <translation>Le micro met Zoom au premier plan et utilise son raccourci Alt+A.</translation>
    </message>
    <message>
        <source>Morvick sees when Teams opens or closes the microphone, as it does when muting.</source>
        <translation>Morvick voit quand Teams ouvre ou ferme le micro, comme lorsqu’il le coupe.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its ⌘⇧M shortcut.</source>
        <translation>Le micro met Teams au premier plan et utilise son raccourci ⌘⇧M.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its Ctrl+Shift+M shortcut.</source>
        <translation>Le micro met Teams au premier plan et utilise son raccourci Ctrl+Maj+M.</translation>
    </message>
    <message>
        <source>Morvick can’t see whether Teams is muted.</source>
        <translation>Morvick ne peut pas voir si Teams est coupé.</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>En appel</translation>
    </message>
    <message>
        <source>No meeting right now</source>
        <translation>Aucune réunion en ce moment</translation>
    </message>
    <message>
        <source>Join a call in %1 and its controls show up here.</source>
        <translation>Rejoignez un appel dans %1 et ses commandes s’afficheront ici.</translation>
    </message>
    <message>
        <source>Show Meeting</source>
        <translation>Afficher la réunion</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
</context>
<context>
    <name>morvick::AboutSettingsPage</name>
    <message>
        <source>Version %1 (%2)</source>
        <comment>About version</comment>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>About version</comment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A place for everything you open.</source>
        <translation>Une place pour tout ce que vous ouvrez.</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Ressources</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Contacter l’assistance</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <translation>Mises à jour logicielles</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Vérifier maintenant</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
</context>
<context>
    <name>morvick::ApplicationsSettingsPage</name>
    <message>
        <source>Remove from Dock</source>
        <translation>Supprimer du Dock</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <translation>Ajouter des applications…</translation>
    </message>
    <message>
        <source>Applications (*.desktop *.app)</source>
        <translation>Applications (*.desktop *.app)</translation>
    </message>
    <message>
        <source>Add folder…</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>Add file…</source>
        <translation>Ajouter un fichier…</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <translation>Afficher les applications ouvertes</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them, like the macOS Dock.</source>
        <translation>Les apps que vous ouvrez apparaissent dans le Dock jusqu’à ce que vous les quittiez, comme dans le Dock de macOS.</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them.</source>
        <translation>Les apps que vous ouvrez apparaissent dans le Dock jusqu’à ce que vous les quittiez.</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <translation>Afficher les apps récentes</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock, like the macOS Dock.</source>
        <translation>Les trois dernières apps que vous avez quittées restent au bout du Dock, comme dans le Dock de macOS.</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock.</source>
        <translation>Les trois dernières apps que vous avez quittées restent au bout du Dock.</translation>
    </message>
    <message>
        <source>Add apps</source>
        <translation>Ajouter des apps</translation>
    </message>
    <message>
        <source>Or drag an app to the Dock to pin it. Right-click an app to organize it.</source>
        <translation>Ou faites glisser une app dans le Dock pour l’épingler. Faites un clic droit sur une app pour l’organiser.</translation>
    </message>
    <message>
        <source>Add Clock</source>
        <translation>Ajouter Horloge</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <translation>Applications épinglées</translation>
    </message>
    <message>
        <source>Drag icons in the Dock to change their order.</source>
        <translation>Faites glisser les icônes dans le Dock pour changer leur ordre.</translation>
    </message>
    <message>
        <source>No pinned apps yet. Drag an app to the Dock to keep it there.</source>
        <translation>Aucune app épinglée pour l’instant. Faites glisser une app dans le Dock pour l’y garder.</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <translation>Dossiers et fichiers</translation>
    </message>
    <message>
        <source>They sit after the separator, on the Trash side.</source>
        <translation>Ils se placent après le séparateur, du côté de la Corbeille.</translation>
    </message>
    <message>
        <source>App folders</source>
        <translation>Dossiers d’apps</translation>
    </message>
    <message>
        <source>A folder of apps sits beside your folders in the Dock. Click it to fan its apps out; drop an app on it to add the app.</source>
        <translation>Un dossier d’apps se place à côté de vos dossiers dans le Dock. Cliquez dessus pour déployer ses apps ; déposez-y une app pour l’ajouter.</translation>
    </message>
    <message>
        <source>New App Folder</source>
        <translation>Nouveau dossier d’apps</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nom du dossier</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Remove this folder?</source>
        <translation>Supprimer ce dossier ?</translation>
    </message>
    <message>
        <source>Its apps stay on your Mac and leave the Dock with the folder.</source>
        <translation>Ses apps restent sur votre Mac et quittent le Dock avec le dossier.</translation>
    </message>
    <message>
        <source>Its apps stay installed and leave the Dock with the folder.</source>
        <translation>Ses apps restent installées et quittent le Dock avec le dossier.</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conserver</translation>
    </message>
    <message>
        <source>No apps in this folder yet.</source>
        <translation>Aucune app dans ce dossier pour l’instant.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Remove from Folder</source>
        <translation>Retirer du dossier</translation>
    </message>
    <message>
        <source>Add Apps…</source>
        <translation>Ajouter des apps…</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardSettingsPage</name>
    <message>
        <source>Clear unpinned history?</source>
        <translation>Effacer l’historique non épinglé ?</translation>
    </message>
    <message>
        <source>Pinned items stay. This can't be undone.</source>
        <translation>Les éléments épinglés restent. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Effacer l’historique non épinglé</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Suspendre la capture</translation>
    </message>
    <message>
        <source>Copied text, files and images are saved to Clipboard History unless capture is paused.</source>
        <translation>Les textes, fichiers et images copiés sont enregistrés dans l’historique du presse-papiers, sauf si la capture est suspendue.</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Collage</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <translation>Coller dans d’autres apps</translation>
    </message>
    <message>
        <source>Pasting in the previous app requires Accessibility access.</source>
        <translation>Coller dans l’app précédente nécessite l’accès Accessibilité.</translation>
    </message>
    <message>
        <source>Pasting in the previous app needs Morvick to send it the paste keys.</source>
        <translation>Pour coller dans l’app précédente, Morvick doit lui envoyer les touches de collage.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Allow Access…</source>
        <translation>Autoriser l’accès…</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <translation>Confidentialité et stockage</translation>
    </message>
    <message>
        <source>Storage limits</source>
        <translation>Limites de stockage</translation>
    </message>
    <message>
        <source>Up to 200 items, 24 MB total and 20 pinned items.</source>
        <translation>Jusqu’à 200 éléments, 24 Mo au total et 20 éléments épinglés.</translation>
    </message>
    <message>
        <source>Removes every item that isn't pinned. Pinned items stay.</source>
        <translation>Supprime tous les éléments non épinglés. Les éléments épinglés restent.</translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation>Effacer…</translation>
    </message>
    <message>
        <source>Stays on this Mac</source>
        <translation>Reste sur ce Mac</translation>
    </message>
    <message>
        <source>Stays on this computer</source>
        <translation>Reste sur cet ordinateur</translation>
    </message>
    <message>
        <source>History stays on this Mac, encrypted with a key stored in Keychain.</source>
        <translation>L’historique reste sur ce Mac, chiffré avec une clé conservée dans le trousseau.</translation>
    </message>
    <message>
        <source>History stays on this computer, encrypted with a key kept in your keyring (the Secret Service).</source>
        <translation>L’historique reste sur cet ordinateur, chiffré avec une clé conservée dans votre trousseau (le Secret Service).</translation>
    </message>
    <message>
        <source>Kept in memory for now</source>
        <translation>Conservé en mémoire pour l’instant</translation>
    </message>
    <message>
        <source>No keyring answers yet, so the history is kept in memory and written to disk as soon as one does.</source>
        <translation>Aucun trousseau ne répond encore : l’historique est conservé en mémoire et écrit sur le disque dès que l’un d’eux répond.</translation>
    </message>
    <message>
        <source>Kept in memory only</source>
        <translation>Conservé en mémoire uniquement</translation>
    </message>
    <message>
        <source>No keyring could keep the key, so the history is never written to disk and is gone when Morvick quits.</source>
        <translation>Aucun trousseau n’a pu conserver la clé : l’historique n’est jamais écrit sur le disque et disparaît quand Morvick se ferme.</translation>
    </message>
    <message>
        <source>The saved history could not be opened, so it is left untouched and new copies are gone when Morvick quits.</source>
        <translation>L’historique enregistré n’a pas pu être ouvert : il reste intact et les nouvelles copies disparaissent quand Morvick se ferme.</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationPermissionsView</name>
    <message>
        <source>Mac access</source>
        <translation>Accès au Mac</translation>
    </message>
    <message>
        <source>Desktop access</source>
        <translation>Accès au bureau</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Window controls, notification badges, ChatGPT and Calculator.</source>
        <translation>Commandes des fenêtres, pastilles de notification, ChatGPT et Calculette.</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Enregistrement de l’écran</translation>
    </message>
    <message>
        <source>Optional. Used for window previews and the Minimize Into Morvick animation.</source>
        <translation>Facultatif. Sert aux aperçus des fenêtres et à l’animation Réduire dans Morvick.</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Accès complet au disque</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly, as the native Dock does.</source>
        <translation>Facultatif. Montre la Corbeille se remplir et se vider aussitôt, comme le Dock natif.</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly.</source>
        <translation>Facultatif. Montre la Corbeille se remplir et se vider aussitôt.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Connexions aux apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Afficher les apps non installées</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Bêta</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installée</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Revoir l’accès</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Ouvrir et activer</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
</context>
<context>
    <name>morvick::NoticesSettingsPage</name>
    <message>
        <source>Show notices above the Dock</source>
        <translation>Afficher des avis au-dessus du Dock</translation>
    </message>
    <message>
        <source>Short notices appear above the Dock on the display where something changed, then disappear on their own.</source>
        <translation>De courts avis apparaissent au-dessus du Dock sur l’écran où quelque chose a changé, puis disparaissent d’eux-mêmes.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>Accessibilité requise</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick through Accessibility. Until then, macOS shows its own notices.</source>
        <translation>Les touches de volume et de luminosité et le verrouillage des majuscules parviennent à Morvick via l’Accessibilité. D’ici là, macOS affiche ses propres avis.</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick only with this permission. Until then, the desktop shows its own notices.</source>
        <translation>Les touches de volume et de luminosité et le verrouillage des majuscules ne parviennent à Morvick qu’avec cette autorisation. D’ici là, le bureau affiche ses propres avis.</translation>
    </message>
    <message>
        <source>Allow in Accessibility</source>
        <translation>Autoriser dans Accessibilité</translation>
    </message>
    <message>
        <source>Requires a Mac with Apple silicon.</source>
        <translation>Nécessite un Mac avec puce Apple.</translation>
    </message>
    <message>
        <source>Needs access to the displays' I2C buses (the i2c-dev module and the i2c group).</source>
        <translation>Nécessite l’accès aux bus I2C des écrans (le module i2c-dev et le groupe i2c).</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound. Morvick's notice replaces the one from macOS.</source>
        <translation>Quand les touches de volume changent le volume ou coupent le son. L’avis de Morvick remplace celui de macOS.</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound.</source>
        <translation>Quand les touches de volume changent le volume ou coupent le son.</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <translation>Régler le volume des écrans externes</translation>
    </message>
    <message>
        <source>When a display connected over HDMI or DisplayPort plays the sound, Morvick sets its speakers' volume over DDC.</source>
        <translation>Quand un écran relié en HDMI ou DisplayPort diffuse le son, Morvick règle le volume de ses haut-parleurs par DDC.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>When headphones, keyboards and other devices connect, disconnect or become the sound output, with their battery.</source>
        <translation>Quand des écouteurs, claviers et autres appareils se connectent, se déconnectent ou deviennent la sortie audio, avec leur batterie.</translation>
    </message>
    <message>
        <source>Display &amp; keyboard</source>
        <translation>Écran et clavier</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <translation>Luminosité de l’écran</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys. Morvick's notice replaces the one from macOS; automatic brightness never shows it.</source>
        <translation>Quand vous changez la luminosité d’un écran avec les touches. L’avis de Morvick remplace celui de macOS ; la luminosité automatique ne l’affiche jamais.</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys; automatic brightness never shows it.</source>
        <translation>Quand vous changez la luminosité d’un écran avec les touches ; la luminosité automatique ne l’affiche jamais.</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <translation>Régler la luminosité des écrans externes</translation>
    </message>
    <message>
        <source>For displays macOS can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>Pour les écrans que macOS ne peut pas assombrir, les touches de luminosité règlent par DDC l’écran sous le pointeur.</translation>
    </message>
    <message>
        <source>For displays the desktop can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>Pour les écrans que le bureau ne peut pas assombrir, les touches de luminosité règlent par DDC l’écran sous le pointeur.</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Verrouillage des majuscules</translation>
    </message>
    <message>
        <source>When Caps Lock turns on or off.</source>
        <translation>Quand le verrouillage des majuscules s’active ou se désactive.</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Source de saisie</translation>
    </message>
    <message>
        <source>When you switch the keyboard's language or layout.</source>
        <translation>Quand vous changez la langue ou la disposition du clavier.</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Horloge</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
    <message>
        <source>When a Clock timer or a Pomodoro session ends.</source>
        <translation>Quand un minuteur de l’Horloge ou une séance Pomodoro se termine.</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Low battery</source>
        <translation>Batterie faible</translation>
    </message>
    <message>
        <source>When your Mac, or connected AirPods, mice and keyboards, run low on battery.</source>
        <translation>Quand votre Mac, ou les AirPods, souris et claviers connectés, manquent de batterie.</translation>
    </message>
    <message>
        <source>When this computer, or connected headphones, mice and keyboards, run low on battery.</source>
        <translation>Quand cet ordinateur, ou les écouteurs, souris et claviers connectés, manquent de batterie.</translation>
    </message>
    <message>
        <source>Warn at</source>
        <translation>Avertir à</translation>
    </message>
    <message>
        <source>And once more at 5%.</source>
        <translation>Et une fois de plus à 5 %.</translation>
    </message>
</context>
<context>
    <name>morvick::WidgetsSettingsPage</name>
    <message>
        <source>Off</source>
        <comment>Calendar countdown</comment>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <comment>Calendar countdown</comment>
        <translation>1 heure avant</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <comment>Calendar countdown</comment>
        <translation>%1 minutes avant</translation>
    </message>
    <message>
        <source>Live Widgets</source>
        <translation>Widgets en direct</translation>
    </message>
    <message>
        <source>Switch an app to its widget</source>
        <translation>Passer une app à son widget</translation>
    </message>
    <message>
        <source>Option-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Option-cliquez sur une app du Dock pour parcourir ses widgets et son icône.</translation>
    </message>
    <message>
        <source>Shift-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Maj-cliquez sur une app du Dock pour parcourir ses widgets et son icône.</translation>
    </message>
    <message>
        <source>Open a widget's card</source>
        <translation>Ouvrir la carte d’un widget</translation>
    </message>
    <message>
        <source>Click anywhere on a widget to open its card. Its controls remain usable.</source>
        <translation>Cliquez n’importe où sur un widget pour ouvrir sa carte. Ses commandes restent utilisables.</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <translation>Ouvrir les cartes au survol</translation>
    </message>
    <message>
        <source>Rest the pointer on a widget to open its card; it closes when the pointer leaves the widget and the card. Clicking still opens it, and a card you click into stays open.</source>
        <translation>Laissez le pointeur sur un widget pour ouvrir sa carte ; elle se ferme quand le pointeur quitte le widget et la carte. Un clic l’ouvre toujours, et une carte dans laquelle vous cliquez reste ouverte.</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <translation>Widgets de musique</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <translation>Progression de la lecture</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Apple Music, JW Library and other players. Apart from the Dock color.</source>
        <translation>Derrière chaque widget de musique : Spotify, Apple Music, JW Library et d’autres lecteurs. Indépendamment de la couleur du Dock.</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Rhythmbox and other players. Apart from the Dock color.</source>
        <translation>Derrière chaque widget de musique : Spotify, Rhythmbox et d’autres lecteurs. Indépendamment de la couleur du Dock.</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <translation>Couleur dominante de la pochette</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <translation>Couleur d’accent du Dock</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>No Color</source>
        <translation>Sans couleur</translation>
    </message>
    <message>
        <source>Add a supported app to your Dock to configure its widget.</source>
        <translation>Ajoutez une app compatible au Dock pour configurer son widget.</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Type de widget</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icône (par défaut)</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Garder le widget actif quand l’app est fermée</translation>
    </message>
    <message>
        <source>Otherwise the widget turns back into the app's icon when you quit it.</source>
        <translation>Sinon, le widget redevient l’icône de l’app quand vous la quittez.</translation>
    </message>
    <message>
        <source>Quick settings</source>
        <translation>Réglages rapides</translation>
    </message>
    <message>
        <source>Choose one to three controls for the Dock.</source>
        <translation>Choisissez d’une à trois commandes pour le Dock.</translation>
    </message>
    <message>
        <source>Countdown before events</source>
        <translation>Compte à rebours avant les événements</translation>
    </message>
    <message>
        <source>The Calendar widget counts the minutes down and fills with the event's color as it nears, with Join for video calls.</source>
        <translation>Le widget Calendrier décompte les minutes et se remplit de la couleur de l’événement à son approche, avec Rejoindre pour les appels vidéo.</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Masquer les événements sur la journée</translation>
    </message>
    <message>
        <source>Birthdays, holidays and other all-day events stay out of the widget and its card.</source>
        <translation>Anniversaires, jours fériés et autres événements sur la journée restent hors du widget et de sa carte.</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Afficher les calendriers</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Connectez vos calendriers pour voir les événements ici.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Ouvrir Réglages Système</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les Paramètres</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Connecter Calendrier</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Choisir des dossiers</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>No calendar service runs on this desktop.</source>
        <translation>Aucun service de calendrier ne tourne sur ce bureau.</translation>
    </message>
</context>
<context>
    <name>morvick::TraySettingsSection</name>
    <message>
        <source>Show Morvick in the menu bar</source>
        <translation>Afficher Morvick dans la barre des menus</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <translation>Afficher Morvick dans la zone de notification</translation>
    </message>
    <message>
        <source>Quick access to the Dock's position, style and Settings.</source>
        <translation>Accès rapide à la position, au style et aux Réglages du Dock.</translation>
    </message>
</context>
<context>
    <name>DockCardProgress</name>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationsSettingsPage</name>
    <message>
        <source>Coming soon</source>
        <translation>Bientôt</translation>
    </message>
    <message>
        <source>Coming Soon</source>
        <translation>Bientôt</translation>
    </message>
    <message>
        <source>Minimize Into Morvick</source>
        <translation>Réduire dans Morvick</translation>
    </message>
    <message>
        <source>Animates the yellow button and Command-M into the app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anime le bouton jaune et Commande-M vers l’icône de l’app. Nécessite Accessibilité et Enregistrement de l’écran.</translation>
    </message>
    <message>
        <source>Animates minimizing a window into its app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anime la réduction d’une fenêtre dans l’icône de son app. Nécessite Accessibilité et Enregistrement de l’écran.</translation>
    </message>
</context>
<context>
    <name>MediaArtwork</name>
    <message>
        <source>The artwork download was cut short.</source>
        <translation>Le téléchargement de la pochette a été interrompu.</translation>
    </message>
</context>
<context>
    <name>morvick::FinderFolderEditor</name>
    <message>
        <source>Add Folder…</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Up to %1 folders.</source>
        <translation>Jusqu’à %1 dossiers.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
</context>
</TS>
