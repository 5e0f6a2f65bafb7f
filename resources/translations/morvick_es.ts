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
    <name>AtomicFile</name>
    <message>
        <source>“%1” could not be saved.</source>
        <translation>No se ha podido guardar «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>No se ha podido crear «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be backed up.</source>
        <translation>No se ha podido hacer una copia de seguridad de «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be read.</source>
        <translation>No se ha podido leer «%1».</translation>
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
    <message>
        <source>Your settings could not be saved. %1</source>
        <translation>No se han podido guardar tus ajustes. %1</translation>
    </message>
    <message>
        <source>The timer can’t run for that long.</source>
        <translation>El temporizador no puede durar tanto.</translation>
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
    <name>Files</name>
    <message>
        <source>“%1” could not be read.</source>
        <translation>No se ha podido leer «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be written.</source>
        <translation>No se ha podido escribir «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>No se ha podido crear «%1».</translation>
    </message>
    <message>
        <source>The copy “%1” could not be checked.</source>
        <translation>No se ha podido comprobar la copia «%1».</translation>
    </message>
    <message>
        <source>Nothing could be moved to “%1”.</source>
        <translation>No se ha podido mover nada a «%1».</translation>
    </message>
    <message>
        <source>Nothing could be copied to “%1”.</source>
        <translation>No se ha podido copiar nada en «%1».</translation>
    </message>
    <message>
        <source>“%1” could not be removed.</source>
        <translation>No se ha podido eliminar «%1».</translation>
    </message>
    <message>
        <source>The copy “%1” does not match its original.</source>
        <translation>La copia «%1» no coincide con el original.</translation>
    </message>
    <message>
        <source>“%1” is not a file or folder.</source>
        <translation>«%1» no es un archivo ni una carpeta.</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist.</source>
        <translation>La carpeta «%1» no existe.</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be read.</source>
        <translation>No se puede leer la carpeta «%1».</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>No se ha podido crear la carpeta «%1».</translation>
    </message>
    <message>
        <source>“%1” does not exist.</source>
        <translation>«%1» no existe.</translation>
    </message>
    <message>
        <source>“%1” already exists.</source>
        <translation>«%1» ya existe.</translation>
    </message>
    <message>
        <source>“%1” was copied to “%2” but could not be removed. %3</source>
        <translation>«%1» se ha copiado en «%2», pero no se ha podido eliminar. %3</translation>
    </message>
</context>
<context>
    <name>FolderContentService</name>
    <message>
        <source>The items can’t be placed in this folder because a name is invalid.</source>
        <translation>Los elementos no se pueden colocar en esta carpeta porque un nombre no es válido.</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the folder.</source>
        <translation>No se ha encontrado un nombre libre para «%1» en la carpeta.</translation>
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
    <name>Trash</name>
    <message>
        <source>“%1” can’t be moved to the Trash.</source>
        <translation>«%1» no se puede trasladar a la Papelera.</translation>
    </message>
    <message>
        <source>“%1” could not be found.</source>
        <translation>No se ha encontrado «%1».</translation>
    </message>
    <message>
        <source>The Trash folder “%1” could not be made.</source>
        <translation>No se ha podido crear la carpeta de la Papelera «%1».</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the Trash.</source>
        <translation>No se ha encontrado un nombre libre para «%1» en la Papelera.</translation>
    </message>
</context>
<context>
    <name>TrashService</name>
    <message>
        <source>%1 of %2 items could not be moved to the Trash. %3</source>
        <translation>No se han podido trasladar %1 de %2 elementos a la Papelera. %3</translation>
    </message>
</context>
<context>
    <name>UserDefaults</name>
    <message>
        <source>The setting “%1” has a value that cannot be saved.</source>
        <translation>El ajuste «%1» tiene un valor que no se puede guardar.</translation>
    </message>
    <message>
        <source>Too many damaged copies of “%1” are kept already.</source>
        <translation>Ya se guardan demasiadas copias dañadas de «%1».</translation>
    </message>
    <message>
        <source>The damaged file “%1” could not be set aside. %2</source>
        <translation>No se ha podido apartar el archivo dañado «%1». %2</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>No se ha podido crear la carpeta «%1».</translation>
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
</TS>
