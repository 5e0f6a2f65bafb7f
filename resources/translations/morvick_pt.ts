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
    <name>AtomicFile</name>
    <message>
        <source>“%1” could not be saved.</source>
        <translation>Não foi possível guardar “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>Não foi possível criar “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be backed up.</source>
        <translation>Não foi possível fazer uma cópia de segurança de “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be read.</source>
        <translation>Não foi possível ler “%1”.</translation>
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
        <translation>Não foi possível guardar as suas definições. %1</translation>
    </message>
    <message>
        <source>The timer can’t run for that long.</source>
        <translation>O temporizador não pode durar tanto tempo.</translation>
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
        <translation>Não foi possível ler “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be written.</source>
        <translation>Não foi possível escrever “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be created.</source>
        <translation>Não foi possível criar “%1”.</translation>
    </message>
    <message>
        <source>The copy “%1” could not be checked.</source>
        <translation>Não foi possível verificar a cópia “%1”.</translation>
    </message>
    <message>
        <source>Nothing could be moved to “%1”.</source>
        <translation>Não foi possível mover nada para “%1”.</translation>
    </message>
    <message>
        <source>Nothing could be copied to “%1”.</source>
        <translation>Não foi possível copiar nada para “%1”.</translation>
    </message>
    <message>
        <source>“%1” could not be removed.</source>
        <translation>Não foi possível remover “%1”.</translation>
    </message>
    <message>
        <source>The copy “%1” does not match its original.</source>
        <translation>A cópia “%1” não corresponde ao original.</translation>
    </message>
    <message>
        <source>“%1” is not a file or folder.</source>
        <translation>“%1” não é um ficheiro nem uma pasta.</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist.</source>
        <translation>A pasta “%1” não existe.</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be read.</source>
        <translation>Não é possível ler a pasta “%1”.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Não foi possível criar a pasta “%1”.</translation>
    </message>
    <message>
        <source>“%1” does not exist.</source>
        <translation>“%1” não existe.</translation>
    </message>
    <message>
        <source>“%1” already exists.</source>
        <translation>“%1” já existe.</translation>
    </message>
    <message>
        <source>“%1” was copied to “%2” but could not be removed. %3</source>
        <translation>“%1” foi copiado para “%2”, mas não foi possível removê-lo. %3</translation>
    </message>
</context>
<context>
    <name>FolderContentService</name>
    <message>
        <source>The items can’t be placed in this folder because a name is invalid.</source>
        <translation>Não é possível colocar os itens nesta pasta porque um nome é inválido.</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the folder.</source>
        <translation>Não foi encontrado um nome livre para “%1” na pasta.</translation>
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
        <translation>Não é possível mover “%1” para o Lixo.</translation>
    </message>
    <message>
        <source>“%1” could not be found.</source>
        <translation>Não foi possível encontrar “%1”.</translation>
    </message>
    <message>
        <source>The Trash folder “%1” could not be made.</source>
        <translation>Não foi possível criar a pasta do Lixo “%1”.</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the Trash.</source>
        <translation>Não foi encontrado um nome livre para “%1” no Lixo.</translation>
    </message>
</context>
<context>
    <name>TrashService</name>
    <message>
        <source>%1 of %2 items could not be moved to the Trash. %3</source>
        <translation>Não foi possível mover %1 de %2 itens para o Lixo. %3</translation>
    </message>
</context>
<context>
    <name>UserDefaults</name>
    <message>
        <source>The setting “%1” has a value that cannot be saved.</source>
        <translation>A definição “%1” tem um valor que não pode ser guardado.</translation>
    </message>
    <message>
        <source>Too many damaged copies of “%1” are kept already.</source>
        <translation>Já existem demasiadas cópias danificadas de “%1”.</translation>
    </message>
    <message>
        <source>The damaged file “%1” could not be set aside. %2</source>
        <translation>Não foi possível pôr de parte o ficheiro danificado “%1”. %2</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Não foi possível criar a pasta “%1”.</translation>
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
