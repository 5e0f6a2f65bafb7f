<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Action</name>
    <message>
        <source>Build</source>
        <translation>Compilar</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivar</translation>
    </message>
    <message>
        <source>Open Archives</source>
        <translation>Abrir archivos</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>New Chat</source>
        <translation>Nuevo chat</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir pestaña cerrada</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nueva ventana privada</translation>
    </message>
</context>
<context>
    <name>App action error</name>
    <message>
        <source>Allow Accessibility access to use app actions.</source>
        <translation>Permite el acceso de Accesibilidad para usar las acciones de apps.</translation>
    </message>
    <message>
        <source>Could not activate the app. Try again.</source>
        <translation>No se pudo activar la app. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The app could not perform this action.</source>
        <translation>La app no pudo realizar esta acción.</translation>
    </message>
    <message>
        <source>The Archives section is unavailable in Xcode.</source>
        <translation>La sección Archivos no está disponible en Xcode.</translation>
    </message>
    <message>
        <source>The app menu is unavailable.</source>
        <translation>El menú de la app no está disponible.</translation>
    </message>
    <message>
        <source>This action is unavailable in the current app window.</source>
        <translation>Esta acción no está disponible en la ventana actual de la app.</translation>
    </message>
    <message>
        <source>This action is disabled in the current app window.</source>
        <translation>Esta acción está desactivada en la ventana actual de la app.</translation>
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
    <message>
        <source>Same as the system</source>
        <comment>Language</comment>
        <translation>Igual que el sistema</translation>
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
    <name>AutomationService</name>
    <message>
        <source>The operation couldn’t be completed. This feature is not supported.</source>
        <translation>No se pudo completar la operación. Esta función no es compatible.</translation>
    </message>
    <message>
        <source>The script could not be loaded.</source>
        <translation>No se pudo cargar el script.</translation>
    </message>
    <message>
        <source>Allow Automation access to connect Xcode.</source>
        <translation>Permite el acceso de Automatización para conectar Xcode.</translation>
    </message>
</context>
<context>
    <name>Bluetooth</name>
    <message>
        <source>Bluetooth could not be switched. Try again.</source>
        <translation>No se ha podido cambiar el Bluetooth. Inténtalo de nuevo.</translation>
    </message>
</context>
<context>
    <name>BrowserTab</name>
    <message>
        <source>The browser is closed.</source>
        <translation>El navegador está cerrado.</translation>
    </message>
    <message>
        <source>Tab closed. Refresh and try again.</source>
        <translation>La pestaña se cerró. Actualiza e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Tab changed. Refresh and try again.</source>
        <translation>La pestaña cambió. Actualiza e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>This tab is no longer open.</source>
        <translation>Esta pestaña ya no está abierta.</translation>
    </message>
    <message>
        <source>The browser could not select this tab.</source>
        <translation>El navegador no pudo seleccionar esta pestaña.</translation>
    </message>
    <message>
        <source>Enable this browser in Integrations to read its tabs.</source>
        <translation>Activa este navegador en Integraciones para leer sus pestañas.</translation>
    </message>
</context>
<context>
    <name>BrowserTile</name>
    <message>
        <source>New Tab</source>
        <translation>Nueva pestaña</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir pestaña cerrada</translation>
    </message>
    <message>
        <source>Search Tabs</source>
        <translation>Buscar pestañas</translation>
    </message>
    <message>
        <source>Play or Pause Page Media</source>
        <translation>Reproducir o pausar el contenido de la página</translation>
    </message>
    <message numerus="yes">
        <source>%n tabs</source>
        <extracomment>Browser tabs</extracomment>
        <translation>
            <numerusform>%n pestaña</numerusform>
            <numerusform>%n pestañas</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading…</source>
        <extracomment>Chrome download</extracomment>
        <translation>Descargando…</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Mostrar controles</translation>
    </message>
</context>
<context>
    <name>Calculator</name>
    <message>
        <source>Calculate…</source>
        <translation>Calcular…</translation>
    </message>
    <message>
        <source>Copy result</source>
        <translation>Copiar resultado</translation>
    </message>
    <message>
        <source>Press Return to calculate in Calculator.</source>
        <translation>Pulsa Retorno para calcular en la Calculadora.</translation>
    </message>
</context>
<context>
    <name>LinuxProgramInstallation</name>
    <message>
        <source>Could not install the update: %1</source>
        <translation>No se pudo instalar la actualización: %1</translation>
    </message>
    <message>
        <source>Could not make room for the update: %1</source>
        <translation>No se pudo preparar espacio para la actualización: %1</translation>
    </message>
    <message>
        <source>The updated program could not be found.</source>
        <translation>No se encontró el programa actualizado.</translation>
    </message>
    <message>
        <source>Morvick could not be started again.</source>
        <translation>No se pudo volver a iniciar Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::MorvickUpdateModel</name>
    <message>
        <source>Checking for updates…</source>
        <translation>Buscando actualizaciones…</translation>
    </message>
    <message>
        <source>A new Morvick is available</source>
        <translation>Hay un nuevo Morvick disponible</translation>
    </message>
    <message>
        <source>Downloading update…</source>
        <translation>Descargando la actualización…</translation>
    </message>
    <message>
        <source>Preparing update…</source>
        <translation>Preparando la actualización…</translation>
    </message>
    <message>
        <source>Ready to restart</source>
        <translation>Listo para reiniciar</translation>
    </message>
    <message>
        <source>Installing update…</source>
        <translation>Instalando la actualización…</translation>
    </message>
    <message>
        <source>Update check complete</source>
        <translation>Búsqueda de actualizaciones terminada</translation>
    </message>
    <message>
        <source>Unable to update Morvick</source>
        <translation>No se pudo actualizar Morvick</translation>
    </message>
</context>
<context>
    <name>morvick::ReleaseNotesView</name>
    <message>
        <source>New Features</source>
        <translation>Novedades</translation>
    </message>
    <message>
        <source>Improvements</source>
        <translation>Mejoras</translation>
    </message>
    <message>
        <source>Fixes</source>
        <translation>Correcciones</translation>
    </message>
    <message>
        <source>Other Changes</source>
        <translation>Otros cambios</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Contraído</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Expandido</translation>
    </message>
    <message>
        <source>Read release notes</source>
        <translation>Leer las notas de la versión</translation>
    </message>
</context>
<context>
    <name>MorvickUpdater</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>Las actualizaciones no están configuradas en esta versión.</translation>
    </message>
    <message>
        <source>This copy of Morvick was installed by the system&apos;s package manager. Update it with the package manager.</source>
        <translation>Esta copia de Morvick la instaló el gestor de paquetes del sistema. Actualízala con el gestor de paquetes.</translation>
    </message>
    <message>
        <source>This copy of Morvick was not installed from a release archive, so it cannot update itself.</source>
        <translation>Esta copia de Morvick no se instaló desde un archivo de publicación, así que no puede actualizarse sola.</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>¡Todo está al día!</translation>
    </message>
    <message>
        <source>Morvick %1 is the newest version available.</source>
        <translation>Morvick %1 es la versión más reciente disponible.</translation>
    </message>
    <message>
        <source>The update is larger than allowed.</source>
        <translation>La actualización es más grande de lo permitido.</translation>
    </message>
    <message>
        <source>The update could not be saved.</source>
        <translation>No se pudo guardar la actualización.</translation>
    </message>
    <message>
        <source>The update is larger than the feed announced.</source>
        <translation>La actualización es más grande de lo anunciado.</translation>
    </message>
    <message>
        <source>The update could not be downloaded: %1</source>
        <translation>No se pudo descargar la actualización: %1</translation>
    </message>
    <message>
        <source>The update was not downloaded completely.</source>
        <translation>La actualización no se descargó por completo.</translation>
    </message>
    <message>
        <source>The update is not signed with Morvick&apos;s key, so it was not installed.</source>
        <translation>La actualización no está firmada con la clave de Morvick, así que no se instaló.</translation>
    </message>
    <message>
        <source>The update holds another version than the one offered, so it was not installed.</source>
        <translation>La actualización contiene otra versión distinta de la ofrecida, así que no se instaló.</translation>
    </message>
    <message>
        <source>The update is not newer than this Morvick.</source>
        <translation>La actualización no es más reciente que este Morvick.</translation>
    </message>
    <message>
        <source>The update archive is damaged.</source>
        <translation>El archivo de la actualización está dañado.</translation>
    </message>
    <message>
        <source>The update server stopped answering.</source>
        <translation>El servidor de actualizaciones dejó de responder.</translation>
    </message>
    <message>
        <source>The update server sent more than expected.</source>
        <translation>El servidor de actualizaciones envió más de lo esperado.</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>No se pudo contactar con el servidor de actualizaciones: %1</translation>
    </message>
    <message>
        <source>The update archive names a file twice.</source>
        <translation>El archivo de la actualización nombra un archivo dos veces.</translation>
    </message>
    <message>
        <source>The update could not be unpacked.</source>
        <translation>No se pudo descomprimir la actualización.</translation>
    </message>
    <message>
        <source>The update archive is larger than allowed.</source>
        <translation>El archivo de la actualización es más grande de lo permitido.</translation>
    </message>
    <message>
        <source>The update archive holds a path outside its folder.</source>
        <translation>El archivo de la actualización contiene una ruta fuera de su carpeta.</translation>
    </message>
    <message>
        <source>The update archive holds a link or a special file.</source>
        <translation>El archivo de la actualización contiene un enlace o un archivo especial.</translation>
    </message>
    <message>
        <source>The update feed could not be read.</source>
        <translation>No se pudo leer el canal de actualizaciones.</translation>
    </message>
</context>
<context>
    <name>ShortcutsTile</name>
    <message>
        <source>Click to run</source>
        <translation>Haz clic para ejecutar</translation>
    </message>
    <message>
        <source>Running…</source>
        <translation>Ejecutando…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Did not finish</source>
        <translation>No ha terminado</translation>
    </message>
    <message>
        <source>Run “%1”</source>
        <translation>Ejecutar «%1»</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atajos</translation>
    </message>
    <message>
        <source>Pin shortcuts to run them here</source>
        <translation>Fija atajos para ejecutarlos aquí</translation>
    </message>
</context>
<context>
    <name>morvick::CalculatorApplicationCard</name>
    <message>
        <source>Calculate…</source>
        <translation>Calcular…</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Expresión</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Copy result</source>
        <translation>Copiar resultado</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Switch Calculator to Scientific mode to use parentheses.</source>
        <translation>Cambia la Calculadora al modo Científico para usar paréntesis.</translation>
    </message>
</context>
<context>
    <name>CalculatorClient</name>
    <message>
        <source>Calculator is paused while the Mac is locked.</source>
        <translation>La Calculadora está en pausa mientras el Mac está bloqueado.</translation>
    </message>
    <message>
        <source>Allow Accessibility access to sync Calculator.</source>
        <translation>Permite el acceso de Accesibilidad para sincronizar la Calculadora.</translation>
    </message>
    <message>
        <source>Calculator controls are unavailable.</source>
        <translation>Los controles de la Calculadora no están disponibles.</translation>
    </message>
    <message>
        <source>Calculator could not perform this action.</source>
        <translation>La Calculadora no ha podido realizar esta acción.</translation>
    </message>
    <message>
        <source>Calculator is no longer open.</source>
        <translation>La Calculadora ya no está abierta.</translation>
    </message>
    <message>
        <source>This expression needs controls unavailable in Calculator's current mode.</source>
        <translation>Esta expresión necesita controles que no están disponibles en el modo actual de la Calculadora.</translation>
    </message>
</context>
<context>
    <name>CalculatorSession</name>
    <message>
        <source>Check the expression</source>
        <translation>Revisa la expresión</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>Choose a writable calendar and a valid event time.</source>
        <comment>Calendar</comment>
        <translation>Elige un calendario editable y una hora válida para el evento.</translation>
    </message>
    <message>
        <source>This event is no longer available for editing. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Este evento ya no se puede editar. Actualiza el calendario.</translation>
    </message>
    <message>
        <source>This event changed in Calendar. Refresh it before saving.</source>
        <comment>Calendar</comment>
        <translation>Este evento cambió en Calendario. Actualízalo antes de guardar.</translation>
    </message>
    <message>
        <source>Calendar access is off.</source>
        <comment>Calendar</comment>
        <translation>El acceso a Calendario está desactivado.</translation>
    </message>
    <message>
        <source>The calendar server did not take the change.</source>
        <comment>Calendar</comment>
        <translation>El servidor de calendarios no aceptó el cambio.</translation>
    </message>
    <message>
        <source>This event is no longer available. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Este evento ya no está disponible. Actualiza el calendario.</translation>
    </message>
</context>
<context>
    <name>CalendarCountdown</name>
    <message>
        <source>in %1 min</source>
        <comment>Calendar countdown</comment>
        <translation>en %1 min</translation>
    </message>
    <message>
        <source>in %1 h</source>
        <comment>Calendar countdown</comment>
        <translation>en %1 h</translation>
    </message>
    <message>
        <source>in %1 h %2 min</source>
        <comment>Calendar countdown</comment>
        <translation>en %1 h %2 min</translation>
    </message>
</context>
<context>
    <name>CalendarDuration</name>
    <message>
        <source>%1d</source>
        <comment>Abbreviated duration: days</comment>
        <translation>%1 d</translation>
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
        <translation>Unirse en %1</translation>
    </message>
    <message>
        <source>Join call</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>The meeting link did not open.</source>
        <comment>Join a meeting</comment>
        <translation>El enlace de la reunión no se abrió.</translation>
    </message>
</context>
<context>
    <name>CalendarPermission</name>
    <message>
        <source>Calendar access is restricted on this Mac.</source>
        <comment>Calendar permission</comment>
        <translation>El acceso a Calendario está restringido en este equipo.</translation>
    </message>
    <message>
        <source>Allow Calendar access in System Settings to see events.</source>
        <comment>Calendar permission</comment>
        <translation>Permite el acceso a Calendario en Ajustes del Sistema para ver los eventos.</translation>
    </message>
</context>
<context>
    <name>CalendarProgress</name>
    <message>
        <source>Working</source>
        <translation>Trabajando</translation>
    </message>
</context>
<context>
    <name>CalendarTile</name>
    <message>
        <source>until %1</source>
        <comment>Calendar event end</comment>
        <translation>hasta las %1</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>quedan %1 min</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Conectar Calendario</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>No hay eventos este día</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Nada más hoy</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Abrir Calendario</translation>
    </message>
    <message>
        <source>Calendar unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Calendario no disponible</translation>
    </message>
</context>
<context>
    <name>CalendarWeek</name>
    <message numerus="yes">
        <source>%n day(s) with events this week</source>
        <translation>
            <numerusform>%n día con eventos esta semana</numerusform>
            <numerusform>%n días con eventos esta semana</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClaudeCodeActivity</name>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>Recent session</source>
        <translation>Sesión reciente</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Necesita tu atención</translation>
    </message>
    <message>
        <source>Editing %1</source>
        <translation>Editando %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Escribiendo %1</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Leyendo %1</translation>
    </message>
    <message>
        <source>Running %1</source>
        <translation>Ejecutando %1</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Buscando %1</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Buscando en la web</translation>
    </message>
    <message>
        <source>Working with an agent</source>
        <translation>Trabajando con un agente</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>Planificando</translation>
    </message>
    <message>
        <source>Using a connected tool</source>
        <translation>Usando una herramienta conectada</translation>
    </message>
    <message>
        <source>Permission needed: %1</source>
        <translation>Permiso necesario: %1</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeCard</name>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Follow running tasks, questions and permission requests through Claude Code’s native hooks.</source>
        <translation>Sigue las tareas en curso, las preguntas y las solicitudes de permiso mediante los hooks nativos de Claude Code.</translation>
    </message>
    <message>
        <source>Connect adds Morvick’s local hooks to Claude Code settings and preserves your existing hooks. New sessions report their activity automatically.</source>
        <translation>Conectar añade los hooks locales de Morvick a los ajustes de Claude Code y conserva tus hooks actuales. Las sesiones nuevas informan de su actividad automáticamente.</translation>
    </message>
    <message>
        <source>Connect Claude Code</source>
        <translation>Conectar Claude Code</translation>
    </message>
    <message>
        <source>Start a new Claude Code session to see its activity here.</source>
        <translation>Inicia una sesión nueva de Claude Code para ver su actividad aquí.</translation>
    </message>
    <message>
        <source>Answer permission requests here</source>
        <translation>Responder aquí a las solicitudes de permiso</translation>
    </message>
    <message>
        <source>Claude Code waits for your answer in this card, for up to 100 seconds, then asks in the terminal.</source>
        <translation>Claude Code espera tu respuesta en esta tarjeta hasta 100 segundos y después pregunta en el terminal.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Shortened — the full request is in Claude Code.</source>
        <translation>Acortado: la solicitud completa está en Claude Code.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Denegar</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Permitir siempre</translation>
    </message>
    <message>
        <source>Allow it and add Claude Code&apos;s suggested rule, so it is not asked again</source>
        <translation>Permitirlo y añadir la regla sugerida por Claude Code para que no se vuelva a preguntar</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Claude Code asks in its own window in %1</source>
        <translation>Claude Code preguntará en su propia ventana en %1</translation>
    </message>
    <message>
        <source>Last reply</source>
        <translation>Última respuesta</translation>
    </message>
    <message>
        <source>Copy reply</source>
        <translation>Copiar respuesta</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeHookSettings</name>
    <message>
        <source>The Claude Code settings file couldn’t be read because it isn’t in the correct format.</source>
        <translation>No se ha podido leer el archivo de ajustes de Claude Code porque no tiene el formato correcto.</translation>
    </message>
    <message>
        <source>The Claude Code settings file isn’t valid JSON (%1 at offset %2).</source>
        <translation>El archivo de ajustes de Claude Code no es un JSON válido (%1 en la posición %2).</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because you don’t have permission to view it.</source>
        <translation>No se ha podido abrir el archivo “%1” porque no tienes permiso para verlo.</translation>
    </message>
    <message>
        <source>The folder “%1” couldn’t be created.</source>
        <translation>No se ha podido crear la carpeta “%1”.</translation>
    </message>
    <message>
        <source>The file “%1” changed while Morvick was updating it. Nothing was written; try again.</source>
        <translation>El archivo “%1” cambió mientras Morvick lo actualizaba. No se escribió nada; vuelve a intentarlo.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeView</name>
    <message>
        <source>+%1 more</source>
        <comment>Other agent sessions</comment>
        <translation>+%1 más</translation>
    </message>
    <message>
        <source>a connected tool</source>
        <translation>una herramienta conectada</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Done at %1</source>
        <translation>Hecho a las %1</translation>
    </message>
    <message>
        <source>Done yesterday</source>
        <translation>Hecho ayer</translation>
    </message>
    <message>
        <source>Done on %1</source>
        <translation>Hecho el %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>No sessions</source>
        <translation>Sin sesiones</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Stopped with an error</source>
        <translation>Se detuvo con un error</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Última sesión</translation>
    </message>
    <message>
        <source>Has a question</source>
        <translation>Tiene una pregunta</translation>
    </message>
    <message>
        <source>Wants to use %1</source>
        <translation>Quiere usar %1</translation>
    </message>
    <message>
        <source>Needs your input</source>
        <translation>Necesita tu respuesta</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Reconnect to Claude Code</source>
        <translation>Volver a conectar con Claude Code</translation>
    </message>
    <message>
        <source>Add Morvick’s hooks to Claude Code</source>
        <translation>Añadir los hooks de Morvick a Claude Code</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 más</translation>
    </message>
    <message>
        <source>Done — ready for your review</source>
        <translation>Hecho: listo para que lo revises</translation>
    </message>
    <message>
        <source>The turn stopped with an error</source>
        <translation>El turno se detuvo con un error</translation>
    </message>
    <message>
        <source>Claude has a question</source>
        <translation>Claude tiene una pregunta</translation>
    </message>
    <message>
        <source>Claude wants to use %1</source>
        <translation>Claude quiere usar %1</translation>
    </message>
    <message>
        <source>Claude is waiting for you</source>
        <translation>Claude te está esperando</translation>
    </message>
    <message>
        <source>Answer in Claude Code instead</source>
        <translation>Responder en Claude Code</translation>
    </message>
    <message>
        <source>Answer in Claude Code</source>
        <translation>Responder en Claude Code</translation>
    </message>
    <message>
        <source>Review in Claude Code</source>
        <translation>Revisar en Claude Code</translation>
    </message>
    <message>
        <source>Open Claude Code</source>
        <translation>Abrir Claude Code</translation>
    </message>
    <message>
        <source>Just now</source>
        <translation>Justo ahora</translation>
    </message>
    <message numerus="yes">
        <source>%Ln min ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>hace %Ln min</numerusform>
            <numerusform>hace %Ln min</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hr ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>hace %Ln h</numerusform>
            <numerusform>hace %Ln h</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln d ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>hace %Ln día</numerusform>
            <numerusform>hace %Ln días</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClipboardHistory</name>
    <message>
        <source>The saved clipboard history is damaged or was sealed with another key.</source>
        <translation>El historial del portapapeles guardado está dañado o se selló con otra clave.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made.</source>
        <translation>No se pudo crear la carpeta del historial del portapapeles.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder is not a private folder of this user.</source>
        <translation>La carpeta del historial del portapapeles no es una carpeta privada de este usuario.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made private.</source>
        <translation>No se pudo hacer privada la carpeta del historial del portapapeles.</translation>
    </message>
    <message>
        <source>The cipher that seals the clipboard history cannot be loaded, so the history is kept in memory only.</source>
        <translation>No se puede cargar el cifrado que sella el historial del portapapeles, así que el historial se guarda solo en memoria.</translation>
    </message>
    <message>
        <source>No random bytes could be had to seal the clipboard history.</source>
        <translation>No se pudieron obtener bytes aleatorios para sellar el historial del portapapeles.</translation>
    </message>
    <message>
        <source>The clipboard history could not be sealed.</source>
        <translation>No se pudo sellar el historial del portapapeles.</translation>
    </message>
    <message>
        <source>The key of the saved clipboard history is missing from the keyring.</source>
        <translation>Falta en el llavero la clave del historial del portapapeles guardado.</translation>
    </message>
    <message>
        <source>Morvick clipboard history key</source>
        <translation>Clave del historial del portapapeles de Morvick</translation>
    </message>
    <message>
        <source>No keyring is running, so the clipboard history is kept in memory only.</source>
        <translation>No hay ningún llavero en ejecución, así que el historial del portapapeles se guarda solo en memoria.</translation>
    </message>
    <message>
        <source>The keyring did not keep the clipboard history’s key: %1</source>
        <translation>El llavero no guardó la clave del historial del portapapeles: %1</translation>
    </message>
    <message>
        <source>The keyring did not give the clipboard history’s key: %1</source>
        <translation>El llavero no dio la clave del historial del portapapeles: %1</translation>
    </message>
    <message>
        <source>The clipboard history’s key in the keyring is damaged.</source>
        <translation>La clave del historial del portapapeles en el llavero está dañada.</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be read: %1</source>
        <translation>No se pudo leer el historial del portapapeles guardado: %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be decoded.</source>
        <translation>No se pudo descodificar el historial del portapapeles guardado.</translation>
    </message>
    <message>
        <source>The clipboard history could not be encoded.</source>
        <translation>No se pudo codificar el historial del portapapeles.</translation>
    </message>
    <message>
        <source>The clipboard history could not be saved: %1</source>
        <translation>No se pudo guardar el historial del portapapeles: %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be deleted.</source>
        <translation>No se pudo eliminar el historial del portapapeles guardado.</translation>
    </message>
    <message>
        <source>The keyring did not delete the clipboard history’s key: %1</source>
        <translation>El llavero no eliminó la clave del historial del portapapeles: %1</translation>
    </message>
    <message>
        <source>The clipboard history file holds an unreadable entry.</source>
        <translation>El archivo del historial del portapapeles contiene una entrada ilegible.</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>Clipboard</comment>
        <translation>Imagen</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Save a picture of the screen to &lt;file&gt; before quitting.</source>
        <translation>Guardar una imagen de la pantalla en &lt;archivo&gt; antes de salir.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>Quit cleanly after &lt;seconds&gt;.</source>
        <translation>Salir de forma ordenada tras &lt;segundos&gt;.</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Print the Wi-Fi diagnosis and exit.</source>
        <translation>Mostrar el diagnóstico de Wi-Fi y salir.</translation>
    </message>
    <message>
        <source>With --diagnose-wifi: ask for Location.</source>
        <translation>Con --diagnose-wifi: solicitar acceso a la Ubicación.</translation>
    </message>
    <message>
        <source>Print the badge diagnosis and exit.</source>
        <translation>Mostrar el diagnóstico de globos y salir.</translation>
    </message>
    <message>
        <source>With --diagnose-badges: test this program&apos;s tile.</source>
        <translation>Con --diagnose-badges: probar el mosaico de este programa.</translation>
    </message>
    <message>
        <source>Open the card of the dock application &lt;bundle id&gt; once shown.</source>
        <translation>Abrir la tarjeta de la aplicación &lt;id del paquete&gt; del Dock cuando aparezca.</translation>
    </message>
    <message>
        <source>bundle id</source>
        <translation>id del paquete</translation>
    </message>
    <message>
        <source>Show the applications of the simulated desktop instead of this one&apos;s, with simulated Wi-Fi, Bluetooth and Location.</source>
        <translation>Mostrar las aplicaciones del escritorio simulado en lugar de las de este, con Wi-Fi, Bluetooth y Localización simulados.</translation>
    </message>
</context>
<context>
    <name>DeleteEvent</name>
    <message>
        <source>It is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>Se eliminará de Calendario en todos tus dispositivos.</translation>
    </message>
    <message>
        <source>“%1” is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>«%1» se eliminará de Calendario en todos tus dispositivos.</translation>
    </message>
</context>
<context>
    <name>DockAppFan</name>
    <message>
        <source>Edit Folder…</source>
        <comment>App folder fan</comment>
        <translation>Editar carpeta…</translation>
    </message>
    <message>
        <source>Drag apps onto this folder, or edit it in Settings.</source>
        <comment>Empty app folder</comment>
        <translation>Arrastra apps a esta carpeta o edítala en Ajustes.</translation>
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
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>New App Folder</source>
        <translation>Nueva carpeta de apps</translation>
    </message>
    <message>
        <source>Add Spacer</source>
        <translation>Añadir separador</translation>
    </message>
    <message>
        <source>Add Small Spacer</source>
        <translation>Añadir separador pequeño</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Salir de Morvick</translation>
    </message>
</context>
<context>
    <name>DockHUDEvent</name>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Bloq. Mayús</translation>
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
        <source>Input Source</source>
        <translation>Fuente de entrada</translation>
    </message>
    <message>
        <source>Battery almost empty</source>
        <translation>Batería casi agotada</translation>
    </message>
    <message>
        <source>Battery low</source>
        <translation>Batería baja</translation>
    </message>
</context>
<context>
    <name>DockMenu</name>
    <message>
        <source>Show Controls</source>
        <translation>Mostrar controles</translation>
    </message>
    <message>
        <source>Keep in Dock</source>
        <translation>Mantener en el Dock</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Mostrar en el Finder</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Remove from Dock</source>
        <translation>Eliminar del Dock</translation>
    </message>
    <message>
        <source>Remove Spacer</source>
        <translation>Eliminar separador</translation>
    </message>
    <message>
        <source>Join “%1”</source>
        <comment>Dock menu: join a meeting</comment>
        <translation>Unirse a “%1”</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icono (predeterminado)</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Mantener el widget activo cuando la app esté cerrada</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation>Retroceder</translation>
    </message>
    <message>
        <source>Move Forward</source>
        <translation>Avanzar</translation>
    </message>
    <message>
        <source>Hide Others</source>
        <translation>Ocultar otros</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forzar salida</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vaciar papelera…</translation>
    </message>
    <message>
        <source>Edit Folder…</source>
        <translation>Editar carpeta…</translation>
    </message>
    <message>
        <source>Allow Window Controls</source>
        <translation>Permitir controles de ventana</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimizadas</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Ventanas</translation>
    </message>
    <message>
        <source>Minimize All Windows</source>
        <translation>Minimizar todas las ventanas</translation>
    </message>
    <message>
        <source>Restore All Windows</source>
        <translation>Restaurar todas las ventanas</translation>
    </message>
    <message>
        <source>Close All Windows</source>
        <translation>Cerrar todas las ventanas</translation>
    </message>
    <message>
        <source>Bring All Windows Here</source>
        <translation>Traer todas las ventanas aquí</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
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
        <translation>No se pudo abrir %1: %2</translation>
    </message>
    <message>
        <source>Focus session finished</source>
        <comment>Timer notice</comment>
        <translation>Sesión de concentración terminada</translation>
    </message>
    <message>
        <source>Break finished</source>
        <comment>Timer notice</comment>
        <translation>Descanso terminado</translation>
    </message>
    <message>
        <source>Timer finished</source>
        <comment>Timer notice</comment>
        <translation>Temporizador terminado</translation>
    </message>
    <message>
        <source>Short break started</source>
        <comment>Timer notice</comment>
        <translation>Descanso corto iniciado</translation>
    </message>
    <message>
        <source>Long break started</source>
        <comment>Timer notice</comment>
        <translation>Descanso largo iniciado</translation>
    </message>
    <message>
        <source>Focus started</source>
        <comment>Timer notice</comment>
        <translation>Concentración iniciada</translation>
    </message>
    <message>
        <source>Your settings could not be saved. %1</source>
        <translation>No se han podido guardar tus ajustes. %1</translation>
    </message>
    <message>
        <source>The timer can’t run for that long.</source>
        <translation>El temporizador no puede durar tanto.</translation>
    </message>
    <message>
        <source>No calendar application is set up on this computer.</source>
        <translation>No hay ninguna aplicación de calendario configurada en este ordenador.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
</context>
<context>
    <name>DockWidgetKind</name>
    <message>
        <source>Clock Widget</source>
        <translation>Widget de reloj</translation>
    </message>
    <message>
        <source>Calendar Widget</source>
        <translation>Widget de calendario</translation>
    </message>
    <message>
        <source>Quick Note Widget</source>
        <translation>Widget de nota rápida</translation>
    </message>
    <message>
        <source>Music Widget</source>
        <translation>Widget de música</translation>
    </message>
    <message>
        <source>Volume Widget</source>
        <translation>Widget de volumen</translation>
    </message>
    <message>
        <source>Assistant Widget</source>
        <translation>Widget de asistente</translation>
    </message>
    <message>
        <source>Calculator Widget</source>
        <translation>Widget de calculadora</translation>
    </message>
    <message>
        <source>Email Widget</source>
        <translation>Widget de correo</translation>
    </message>
    <message>
        <source>Reading Widget</source>
        <translation>Widget de lectura</translation>
    </message>
    <message>
        <source>Browser Tabs Widget</source>
        <translation>Widget de pestañas del navegador</translation>
    </message>
    <message>
        <source>Folders Widget</source>
        <translation>Widget de carpetas</translation>
    </message>
    <message>
        <source>Reminder Widget</source>
        <translation>Widget de recordatorios</translation>
    </message>
    <message>
        <source>ChatGPT Widget</source>
        <translation>Widget de ChatGPT</translation>
    </message>
    <message>
        <source>Xcode Widget</source>
        <translation>Widget de Xcode</translation>
    </message>
    <message>
        <source>Claude Code Widget</source>
        <translation>Widget de Claude Code</translation>
    </message>
    <message>
        <source>JW Library Widget</source>
        <translation>Widget de JW Library</translation>
    </message>
    <message>
        <source>Quick Settings Widget</source>
        <translation>Widget de ajustes rápidos</translation>
    </message>
    <message>
        <source>Terminal Activity Widget</source>
        <translation>Widget de actividad del terminal</translation>
    </message>
    <message>
        <source>Shortcuts Widget</source>
        <translation>Widget de atajos</translation>
    </message>
    <message>
        <source>Recent Projects Widget</source>
        <translation>Widget de proyectos recientes</translation>
    </message>
    <message>
        <source>Meeting Widget</source>
        <translation>Widget de reunión</translation>
    </message>
    <message>
        <source>Analog Clock</source>
        <translation>Reloj analógico</translation>
    </message>
    <message>
        <source>Clock with Seconds</source>
        <translation>Reloj con segundos</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation>Cronómetro</translation>
    </message>
    <message>
        <source>Week Calendar</source>
        <translation>Calendario semanal</translation>
    </message>
    <message>
        <source>Compact Player</source>
        <translation>Reproductor compacto</translation>
    </message>
    <message>
        <source>Compact Volume</source>
        <translation>Volumen compacto</translation>
    </message>
    <message>
        <source>Compact Folders</source>
        <translation>Carpetas compactas</translation>
    </message>
    <message>
        <source>Compact Note</source>
        <translation>Nota compacta</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
</context>
<context>
    <name>DockWindowMinimizer</name>
    <message>
        <source>Could not enable minimize controls. Check Accessibility access.</source>
        <comment>Minimize</comment>
        <translation>No se han podido activar los controles de minimizar. Comprueba el acceso de Accesibilidad.</translation>
    </message>
    <message>
        <source>The app could not perform this window action.</source>
        <comment>Minimize</comment>
        <translation>La app no ha podido realizar esta acción en la ventana.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>La operación se canceló.</translation>
    </message>
</context>
<context>
    <name>Event</name>
    <message>
        <source>Untitled event</source>
        <translation>Evento sin título</translation>
    </message>
    <message>
        <source>All day</source>
        <comment>Event</comment>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Evento sin título</translation>
    </message>
</context>
<context>
    <name>EventDuration</name>
    <message>
        <source>%1 days</source>
        <comment>Event duration</comment>
        <translation>%1 días</translation>
    </message>
</context>
<context>
    <name>FileMenu</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Quick Look</source>
        <translation>Vista rápida</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Mostrar en el Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>The copy “%1” does not match its original.</source>
        <translation>La copia “%1” no coincide con el original.</translation>
    </message>
    <message>
        <source>“%1” is not a file or folder.</source>
        <translation>“%1” no es un archivo ni una carpeta.</translation>
    </message>
    <message>
        <source>The folder “%1” does not exist.</source>
        <translation>La carpeta “%1” no existe.</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be read.</source>
        <translation>No se puede leer la carpeta “%1”.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>No se pudo crear la carpeta “%1”.</translation>
    </message>
    <message>
        <source>“%1” does not exist.</source>
        <translation>“%1” no existe.</translation>
    </message>
    <message>
        <source>“%1” already exists.</source>
        <translation>“%1” ya existe.</translation>
    </message>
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
        <source>“%1” was copied to “%2” but could not be removed. %3</source>
        <translation>«%1» se ha copiado en «%2», pero no se ha podido eliminar. %3</translation>
    </message>
</context>
<context>
    <name>FolderContentService</name>
    <message>
        <source>The items can’t be placed in this folder because a name is invalid.</source>
        <translation>No se pueden colocar los elementos en esta carpeta porque un nombre no es válido.</translation>
    </message>
    <message>
        <source>No free name was found for “%1” in the folder.</source>
        <translation>No se ha encontrado un nombre libre para «%1» en la carpeta.</translation>
    </message>
    <message>
        <source>This folder can’t be opened.</source>
        <translation>No se puede abrir esta carpeta.</translation>
    </message>
</context>
<context>
    <name>IntegrationPermission</name>
    <message>
        <source>View mailboxes and messages, and open replies in Mail.</source>
        <translation>Ver buzones y mensajes, y abrir respuestas en Mail.</translation>
    </message>
    <message>
        <source>Read visible conversations and their activity.</source>
        <translation>Leer las conversaciones visibles y su actividad.</translation>
    </message>
    <message>
        <source>Receive task activity through local Claude Code hooks.</source>
        <translation>Recibir la actividad de las tareas mediante hooks locales de Claude Code.</translation>
    </message>
    <message>
        <source>View, create and edit your calendar events.</source>
        <translation>Ver, crear y editar tus eventos del calendario.</translation>
    </message>
    <message>
        <source>Control playback, seeking and player volume.</source>
        <translation>Controlar la reproducción, el avance y el volumen del reproductor.</translation>
    </message>
    <message>
        <source>Read and manage open browser tabs.</source>
        <translation>Leer y gestionar las pestañas abiertas del navegador.</translation>
    </message>
    <message>
        <source>Read schemes, run builds and open Archives.</source>
        <translation>Leer esquemas, ejecutar compilaciones y abrir los archivos.</translation>
    </message>
    <message>
        <source>Show terminal windows and running commands.</source>
        <translation>Mostrar ventanas del terminal y comandos en ejecución.</translation>
    </message>
    <message>
        <source>Share the calculation in the open Calculator app.</source>
        <translation>Compartir el cálculo con la app Calculadora abierta.</translation>
    </message>
    <message>
        <source>Read the unified Trash and open it in Finder.</source>
        <translation>Leer la Papelera unificada y abrirla en el Finder.</translation>
    </message>
    <message>
        <source>Create a note when you submit a draft.</source>
        <translation>Crear una nota cuando envíes un borrador.</translation>
    </message>
    <message>
        <source>See your open reminders and add new ones.</source>
        <translation>Ver tus recordatorios pendientes y añadir otros nuevos.</translation>
    </message>
    <message>
        <source>Open daily reading links in JW Library.</source>
        <translation>Abrir los enlaces de lectura diaria en JW Library.</translation>
    </message>
    <message>
        <source>Hide or restore the original macOS Dock.</source>
        <translation>Ocultar o restaurar el Dock original de macOS.</translation>
    </message>
    <message>
        <source>Accessibility for window titles</source>
        <comment>Access label</comment>
        <translation>Accesibilidad para títulos de ventanas</translation>
    </message>
    <message>
        <source>Local hooks</source>
        <comment>Access label</comment>
        <translation>Hooks locales</translation>
    </message>
    <message>
        <source>Calendar access</source>
        <comment>Access label</comment>
        <translation>Acceso al calendario</translation>
    </message>
    <message>
        <source>Accessibility + Automation</source>
        <comment>Access label</comment>
        <translation>Accesibilidad + Automatización</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <comment>Access label</comment>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Automation</source>
        <comment>Access label</comment>
        <translation>Automatización</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <comment>Access label</comment>
        <translation>No se necesita permiso</translation>
    </message>
</context>
<context>
    <name>LinuxLoginItem</name>
    <message>
        <source>The program’s location is not an absolute path.</source>
        <translation>La ubicación del programa no es una ruta absoluta.</translation>
    </message>
    <message>
        <source>The program’s location cannot be used to start it at login.</source>
        <translation>La ubicación del programa no se puede usar para abrirlo al iniciar sesión.</translation>
    </message>
    <message>
        <source>Morvick could not be found to start it at login.</source>
        <translation>No se encontró Morvick para abrirlo al iniciar sesión.</translation>
    </message>
    <message>
        <source>The autostart folder could not be created.</source>
        <translation>No se pudo crear la carpeta de inicio automático.</translation>
    </message>
    <message>
        <source>The autostart entry could not be removed.</source>
        <translation>No se pudo eliminar la entrada de inicio automático.</translation>
    </message>
</context>
<context>
    <name>MediaPlayback</name>
    <message>
        <source>Allow Morvick to control this player in Privacy &amp; Security → Automation.</source>
        <comment>Player permission</comment>
        <translation>Permite que Morvick controle este reproductor en Privacidad y seguridad → Automatización.</translation>
    </message>
    <message>
        <source>Open the player to start listening.</source>
        <comment>Player stopped</comment>
        <translation>Abre el reproductor para empezar a escuchar.</translation>
    </message>
    <message>
        <source>Choose a song in the player.</source>
        <comment>Empty player</comment>
        <translation>Elige una canción en el reproductor.</translation>
    </message>
    <message>
        <source>Player is reconnecting…</source>
        <comment>Temporary playback error</comment>
        <translation>El reproductor se está reconectando…</translation>
    </message>
</context>
<context>
    <name>MediaStreamPlayer</name>
    <message>
        <source>No media player can be loaded on this desktop.</source>
        <translation>No se puede cargar ningún reproductor multimedia en este escritorio.</translation>
    </message>
</context>
<context>
    <name>MediaPlayers</name>
    <message>
        <source>This player keeps no favourites.</source>
        <translation>Este reproductor no guarda favoritos.</translation>
    </message>
    <message>
        <source>The player is not running.</source>
        <translation>El reproductor no está abierto.</translation>
    </message>
    <message>
        <source>The position is not a number.</source>
        <translation>La posición no es un número.</translation>
    </message>
    <message>
        <source>The volume is not a number.</source>
        <translation>El volumen no es un número.</translation>
    </message>
    <message>
        <source>Unknown loop setting.</source>
        <translation>Modo de repetición desconocido.</translation>
    </message>
</context>
<context>
    <name>MorvickUpdateService</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>Las actualizaciones no están configuradas en esta versión.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>View update</source>
        <translation>Ver actualización</translation>
    </message>
    <message>
        <source>Install and Restart</source>
        <translation>Instalar y reiniciar</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descargar actualización</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Restart Morvick to finish installing the update.</source>
        <translation>Reinicia Morvick para terminar de instalar la actualización.</translation>
    </message>
    <message>
        <source>Retry Restart</source>
        <translation>Reintentar reinicio</translation>
    </message>
</context>
<context>
    <name>MusicTile</name>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Conectar reproductor</translation>
    </message>
    <message>
        <source>Open App</source>
        <translation>Abrir app</translation>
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
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>PermissionsCenter</name>
    <message>
        <source>Open the app, then try enabling access again.</source>
        <comment>Permissions</comment>
        <translation>Abre la app e intenta activar el acceso de nuevo.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ReminderDue</name>
    <message>
        <source>Tomorrow</source>
        <comment>Reminder due</comment>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>Today</source>
        <comment>Reminder due</comment>
        <translation>Hoy</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>New Reminder</source>
        <comment>Reminders</comment>
        <translation>Nuevo recordatorio</translation>
    </message>
    <message>
        <source>Allow Morvick in System Settings → Privacy &amp; Security → Reminders.</source>
        <comment>Reminders</comment>
        <translation>Permite Morvick en Ajustes del Sistema → Privacidad y seguridad → Recordatorios.</translation>
    </message>
    <message>
        <source>Choose a default list in Reminders first.</source>
        <comment>Reminders</comment>
        <translation>Elige primero una lista predeterminada en Recordatorios.</translation>
    </message>
    <message>
        <source>This reminder no longer exists.</source>
        <comment>Reminders</comment>
        <translation>Este recordatorio ya no existe.</translation>
    </message>
    <message>
        <source>Reminders access is restricted on this Mac.</source>
        <comment>Reminders</comment>
        <translation>El acceso a Recordatorios está restringido en este equipo.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Allow access to Reminders</source>
        <translation>Permitir acceso a Recordatorios</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
</context>
<context>
    <name>RemindersTile</name>
    <message>
        <source>Connect Reminders</source>
        <translation>Conectar Recordatorios</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Todo hecho</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>%1 open</source>
        <comment>Open reminders</comment>
        <translation>%1 pendientes</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Marcar como hecho</translation>
    </message>
    <message>
        <source>Reminders unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Recordatorios no disponibles</translation>
    </message>
</context>
<context>
    <name>ScriptHost</name>
    <message>
        <source>Automation failed</source>
        <translation>La automatización falló</translation>
    </message>
</context>
<context>
    <name>SecretStore</name>
    <message>
        <source>No keyring is running.</source>
        <translation>No hay ningún llavero en ejecución.</translation>
    </message>
    <message>
        <source>The keyring is locked.</source>
        <translation>El llavero está bloqueado.</translation>
    </message>
    <message>
        <source>The keyring failed: %1</source>
        <translation>El llavero falló: %1</translation>
    </message>
    <message>
        <source>The keyring holds no such secret.</source>
        <translation>El llavero no contiene ese secreto.</translation>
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
    <message>
        <source>Language, startup and your desktop’s favourites.</source>
        <translation>Idioma, inicio y los favoritos de tu escritorio.</translation>
    </message>
    <message>
        <source>Hiding, windows and animations.</source>
        <translation>Ocultación, ventanas y animaciones.</translation>
    </message>
    <message>
        <source>Calendar, players and your desktop’s services.</source>
        <translation>Calendario, reproductores y los servicios de tu escritorio.</translation>
    </message>
    <message>
        <source>Hiding, the desktop&apos;s dock, windows and animations.</source>
        <translation>Ocultación, el dock del escritorio, ventanas y animaciones.</translation>
    </message>
    <message>
        <source>Calendar, players and desktop permissions.</source>
        <translation>Calendario, reproductores y permisos del escritorio.</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Settings search</comment>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <comment>Settings search</comment>
        <translation>Abrir Morvick al iniciar sesión</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <comment>Settings search</comment>
        <translation>Importar el dock del escritorio</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <comment>Settings search</comment>
        <translation>Mostrar Morvick en la bandeja</translation>
    </message>
    <message>
        <source>Tray</source>
        <comment>Settings search</comment>
        <translation>Bandeja</translation>
    </message>
    <message>
        <source>Icon size</source>
        <comment>Settings search</comment>
        <translation>Tamaño de los iconos</translation>
    </message>
    <message>
        <source>Magnification</source>
        <comment>Settings search</comment>
        <translation>Ampliación</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <comment>Settings search</comment>
        <translation>Posición en la pantalla</translation>
    </message>
    <message>
        <source>Dock style</source>
        <comment>Settings search</comment>
        <translation>Estilo del Dock</translation>
    </message>
    <message>
        <source>Dock color</source>
        <comment>Settings search</comment>
        <translation>Color del Dock</translation>
    </message>
    <message>
        <source>Custom color</source>
        <comment>Settings search</comment>
        <translation>Color personalizado</translation>
    </message>
    <message>
        <source>Displays</source>
        <comment>Settings search</comment>
        <translation>Pantallas</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <comment>Settings search</comment>
        <translation>Margen de la pantalla</translation>
    </message>
    <message>
        <source>Animations</source>
        <comment>Settings search</comment>
        <translation>Animaciones</translation>
    </message>
    <message>
        <source>Window Management</source>
        <comment>Settings search</comment>
        <translation>Gestión de ventanas</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <comment>Settings search</comment>
        <translation>Dock del escritorio</translation>
    </message>
    <message>
        <source>System Dock</source>
        <comment>Settings search</comment>
        <translation>Dock del sistema</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <comment>Settings search</comment>
        <translation>Ocultar y mostrar el Dock automáticamente</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <comment>Settings search</comment>
        <translation>Cuando una ventana llega al Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <comment>Settings search</comment>
        <translation>Reservar espacio</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <comment>Settings search</comment>
        <translation>Apps que Morvick nunca redimensiona</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <comment>Settings search</comment>
        <translation>Mostrar vistas previas de ventanas</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>Settings search</comment>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>Settings search</comment>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>Settings search</comment>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Devices</source>
        <comment>Settings search</comment>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <comment>Settings search</comment>
        <translation>Brillo de la pantalla</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <comment>Settings search</comment>
        <translation>Bloq Mayús</translation>
    </message>
    <message>
        <source>Input source</source>
        <comment>Settings search</comment>
        <translation>Fuente de entrada</translation>
    </message>
    <message>
        <source>Low battery</source>
        <comment>Settings search</comment>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <comment>Settings search</comment>
        <translation>Controlar el volumen de las pantallas externas</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <comment>Settings search</comment>
        <translation>Controlar el brillo de las pantallas externas</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <comment>Settings search</comment>
        <translation>Carpetas y archivos</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <comment>Settings search</comment>
        <translation>Aplicaciones fijadas</translation>
    </message>
    <message>
        <source>App folders</source>
        <comment>Settings search</comment>
        <translation>Carpetas de apps</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <comment>Settings search</comment>
        <translation>Mostrar aplicaciones en ejecución</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <comment>Settings search</comment>
        <translation>Mostrar apps recientes</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <comment>Settings search</comment>
        <translation>Añadir aplicaciones…</translation>
    </message>
    <message>
        <source>Live Widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets en vivo</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <comment>Settings search</comment>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <comment>Settings search</comment>
        <translation>Abrir tarjetas al pasar el puntero</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets de música</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <comment>Settings search</comment>
        <translation>Progreso de la reproducción</translation>
    </message>
    <message>
        <source>Spotify</source>
        <comment>Settings search</comment>
        <translation>Spotify</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <comment>Settings search</comment>
        <translation>Color dominante de la portada</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <comment>Settings search</comment>
        <translation>Color de acento del Dock</translation>
    </message>
    <message>
        <source>Clock Widget</source>
        <comment>Settings search</comment>
        <translation>Widget de reloj</translation>
    </message>
    <message>
        <source>Music Widget</source>
        <comment>Settings search</comment>
        <translation>Widget de música</translation>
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
        <translation>Ajustes rápidos</translation>
    </message>
    <message>
        <source>Terminal activity</source>
        <comment>Settings search</comment>
        <translation>Actividad del terminal</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <comment>Settings search</comment>
        <translation>Mostrar calendarios</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <comment>Settings search</comment>
        <translation>Ocultar eventos de todo el día</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <comment>Settings search</comment>
        <translation>Elegir carpetas</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <comment>Settings search</comment>
        <translation>Pausar la captura</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <comment>Settings search</comment>
        <translation>Pegar en otras apps</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <comment>Settings search</comment>
        <translation>Privacidad y almacenamiento</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <comment>Settings search</comment>
        <translation>Borrar el historial no fijado</translation>
    </message>
    <message>
        <source>Calendar</source>
        <comment>Settings search</comment>
        <translation>Calendario</translation>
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
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <comment>Settings search</comment>
        <translation>Conectar reproductor</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <comment>Settings search</comment>
        <translation>Grabación de pantalla</translation>
    </message>
    <message>
        <source>Calculator</source>
        <comment>Settings search</comment>
        <translation>Calculadora</translation>
    </message>
    <message>
        <source>Terminal</source>
        <comment>Settings search</comment>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Mail</source>
        <comment>Settings search</comment>
        <translation>Correo</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <comment>Settings search</comment>
        <translation>Actualizaciones de software</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <comment>Settings search</comment>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
</context>
<context>
    <name>ShortcutsAppService</name>
    <message>
        <source>The shortcut did not finish.</source>
        <translation>El atajo no ha terminado.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Detenido.</translation>
    </message>
    <message>
        <source>Shortcuts did not answer in time.</source>
        <translation>Atajos no ha respondido a tiempo.</translation>
    </message>
    <message>
        <source>The shortcut did not finish in time.</source>
        <translation>El atajo no ha terminado a tiempo.</translation>
    </message>
</context>
<context>
    <name>SimConnectivity</name>
    <message>
        <source>The operation could not be completed.</source>
        <translation>No se ha podido completar la operación.</translation>
    </message>
    <message>
        <source>Wi-Fi is off.</source>
        <translation>La Wi-Fi está desactivada.</translation>
    </message>
    <message>
        <source>This computer has no Wi-Fi.</source>
        <translation>Este ordenador no tiene Wi-Fi.</translation>
    </message>
    <message>
        <source>Bluetooth is off.</source>
        <translation>El Bluetooth está desactivado.</translation>
    </message>
    <message>
        <source>No such device.</source>
        <translation>El dispositivo no existe.</translation>
    </message>
    <message>
        <source>This computer has no Bluetooth.</source>
        <translation>Este ordenador no tiene Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SimProgramInstallation</name>
    <message>
        <source>The simulated desktop does not install updates.</source>
        <translation>El escritorio simulado no instala actualizaciones.</translation>
    </message>
</context>
<context>
    <name>SimWorkspace</name>
    <message>
        <source>The application could not be opened because permission was denied.</source>
        <translation>No se pudo abrir la aplicación porque se denegó el permiso.</translation>
    </message>
    <message>
        <source>The application at “%1” can’t be found.</source>
        <translation>No se encuentra la aplicación en “%1”.</translation>
    </message>
    <message>
        <source>The application quit while it was opening.</source>
        <translation>La aplicación se cerró mientras se abría.</translation>
    </message>
    <message>
        <source>There is no application set to open the URL %1.</source>
        <translation>No hay ninguna aplicación definida para abrir la URL %1.</translation>
    </message>
</context>
<context>
    <name>StatusHUD</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Silenciado</translation>
    </message>
</context>
<context>
    <name>Stopwatch</name>
    <message>
        <source>Stopwatch</source>
        <translation>Cronómetro</translation>
    </message>
    <message>
        <source>Start stopwatch</source>
        <translation>Iniciar cronómetro</translation>
    </message>
    <message>
        <source>Pause stopwatch</source>
        <translation>Pausar cronómetro</translation>
    </message>
    <message>
        <source>Reset stopwatch</source>
        <translation>Restablecer cronómetro</translation>
    </message>
</context>
<context>
    <name>SystemConnectivityReader</name>
    <message>
        <source>Wi-Fi is not available on this computer.</source>
        <translation>La Wi-Fi no está disponible en este ordenador.</translation>
    </message>
    <message>
        <source>This network or device is no longer available. Refresh and try again.</source>
        <translation>Esta red o dispositivo ya no está disponible. Actualiza e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Could not load nearby networks. Refresh or open Wi-Fi Settings.</source>
        <translation>No se han podido cargar las redes cercanas. Actualiza o abre los ajustes de Wi-Fi.</translation>
    </message>
    <message>
        <source>Could not change this Bluetooth connection. Try again in Bluetooth Settings.</source>
        <translation>No se ha podido cambiar esta conexión Bluetooth. Inténtalo de nuevo en los ajustes de Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SystemDockImportService</name>
    <message>
        <source>The file couldn’t be opened because it isn’t in the correct format.</source>
        <translation>No se pudo abrir el archivo porque no tiene el formato correcto.</translation>
    </message>
</context>
<context>
    <name>SystemDockVisibilityService</name>
    <message>
        <source>The script could not be loaded.</source>
        <translation>No se pudo cargar el script.</translation>
    </message>
    <message>
        <source>The Dock’s auto-hide setting could not be read.</source>
        <translation>No se pudo leer el ajuste de ocultación automática del Dock.</translation>
    </message>
</context>
<context>
    <name>SystemNoticeMonitor</name>
    <message>
        <source>This Mac</source>
        <translation>Este Mac</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este ordenador</translation>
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
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Pantallas</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Trackpad</source>
        <translation>Trackpad</translation>
    </message>
    <message>
        <source>Desktop &amp; Dock</source>
        <translation>Escritorio y Dock</translation>
    </message>
    <message>
        <source>Privacy &amp; Security</source>
        <translation>Privacidad y seguridad</translation>
    </message>
</context>
<context>
    <name>SystemSettingsControlPanel</name>
    <message>
        <source>Working</source>
        <translation>Trabajando</translation>
    </message>
</context>
<context>
    <name>SystemSettingsOverview</name>
    <message>
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>No permitido</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Power source</source>
        <translation>Fuente de alimentación</translation>
    </message>
    <message>
        <source>Power adapter</source>
        <translation>Adaptador de corriente</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Battery power</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>Modo de bajo consumo</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Checking connection…</source>
        <translation>Comprobando la conexión…</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Fuente de entrada</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Bloq Mayús</translation>
    </message>
    <message>
        <source>Tap to click</source>
        <translation>Tocar para hacer clic</translation>
    </message>
    <message>
        <source>Natural scrolling</source>
        <translation>Desplazamiento natural</translation>
    </message>
    <message>
        <source>macOS Dock position</source>
        <translation>Posición del Dock de macOS</translation>
    </message>
    <message>
        <source>Dock position</source>
        <translation>Posición del Dock</translation>
    </message>
    <message>
        <source>Automatically hide Dock</source>
        <translation>Ocultar el Dock automáticamente</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliación</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Grabación de pantalla</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interfaz</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
</context>
<context>
    <name>SystemWorkspaceService</name>
    <message>
        <source>The file doesn’t exist.</source>
        <translation>El archivo no existe.</translation>
    </message>
    <message>
        <source>The app refused the quit request. It may be waiting for confirmation.</source>
        <comment>Quit failure</comment>
        <translation>La app rechazó la solicitud de salida. Puede que esté esperando una confirmación.</translation>
    </message>
    <message>
        <source>The app could not be activated. Try again.</source>
        <comment>Hide others</comment>
        <translation>No se pudo activar la app. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The system refused to force quit the app.</source>
        <comment>Force quit failure</comment>
        <translation>El sistema se negó a forzar la salida de la app.</translation>
    </message>
</context>
<context>
    <name>morvick::ShortcutsCard</name>
    <message>
        <source>Your shortcuts</source>
        <translation>Tus atajos</translation>
    </message>
    <message>
        <source>Click one to run it. Pin up to two to the Dock widget.</source>
        <translation>Haz clic en uno para ejecutarlo. Fija hasta dos en el widget del Dock.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Search Shortcuts</source>
        <translation>Buscar atajos</translation>
    </message>
    <message>
        <source>Open Shortcuts</source>
        <translation>Abrir Atajos</translation>
    </message>
    <message>
        <source>New Shortcut</source>
        <translation>Nuevo atajo</translation>
    </message>
    <message>
        <source>Loading shortcuts…</source>
        <translation>Cargando atajos…</translation>
    </message>
    <message>
        <source>No shortcuts yet. Create one in Shortcuts.</source>
        <translation>Aún no hay atajos. Crea uno en Atajos.</translation>
    </message>
    <message>
        <source>No shortcuts match.</source>
        <translation>Ningún atajo coincide.</translation>
    </message>
    <message>
        <source>Runs the shortcut</source>
        <translation>Ejecuta el atajo</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Remove from the Dock widget</source>
        <translation>Quitar del widget del Dock</translation>
    </message>
    <message>
        <source>Pin to the Dock widget</source>
        <translation>Fijar en el widget del Dock</translation>
    </message>
    <message>
        <source>Two shortcuts are pinned. Unpin one first.</source>
        <translation>Hay dos atajos fijados. Quita uno primero.</translation>
    </message>
    <message>
        <source>Run Shortcut</source>
        <translation>Ejecutar atajo</translation>
    </message>
    <message>
        <source>Edit in Shortcuts</source>
        <translation>Editar en Atajos</translation>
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
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Focus: %1 min</source>
        <translation>Concentración: %1 min</translation>
    </message>
    <message>
        <source>Short break: %1 min</source>
        <translation>Descanso corto: %1 min</translation>
    </message>
    <message>
        <source>Long break: %1 min</source>
        <translation>Descanso largo: %1 min</translation>
    </message>
    <message>
        <source>Play a sound when it ends</source>
        <translation>Reproducir un sonido al terminar</translation>
    </message>
    <message>
        <source>Run a shortcut when focus starts</source>
        <translation>Ejecutar un atajo al empezar la concentración</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Start Focus</source>
        <translation>Empezar a concentrarse</translation>
    </message>
    <message>
        <source>Focus sessions today: %1</source>
        <translation>Sesiones de concentración hoy: %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
</context>
<context>
    <name>TimerState</name>
    <message>
        <source>Focus</source>
        <translation>Concentración</translation>
    </message>
    <message>
        <source>Short Break</source>
        <translation>Descanso corto</translation>
    </message>
    <message>
        <source>Long Break</source>
        <translation>Descanso largo</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
</context>
<context>
    <name>TimerTile</name>
    <message>
        <source>Start timer</source>
        <translation>Iniciar temporizador</translation>
    </message>
    <message>
        <source>Pause timer</source>
        <translation>Pausar temporizador</translation>
    </message>
    <message>
        <source>Reset timer</source>
        <translation>Restablecer temporizador</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>The %1 translation could not be loaded.</source>
        <translation>No se pudo cargar la traducción %1.</translation>
    </message>
    <message>
        <source>The %1 translation could not be installed.</source>
        <translation>No se pudo instalar la traducción %1.</translation>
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
    <message>
        <source>Nothing in “%1” was erased: it is a link, or a folder that is not yours alone.</source>
        <translation>No se ha borrado nada en «%1»: es un enlace, o una carpeta que no es solo tuya.</translation>
    </message>
</context>
<context>
    <name>TrashService</name>
    <message>
        <source>%1 of %2 items could not be moved to the Trash. %3</source>
        <translation>No se han podido trasladar %1 de %2 elementos a la Papelera. %3</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vaciar papelera</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>¿Seguro que quieres borrar de forma permanente los elementos de la papelera?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>No puedes deshacer esta acción.</translation>
    </message>
    <message>
        <source>Some items could not be deleted (%1). %2</source>
        <translation>Algunos elementos no se pudieron eliminar (%1). %2</translation>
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
    <name>VolumeTile</name>
    <message>
        <source>Output Volume</source>
        <comment>Audio</comment>
        <translation>Volumen de salida</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <comment>Audio</comment>
        <translation>Volumen controlado por el dispositivo</translation>
    </message>
    <message>
        <source>Mute or Unmute</source>
        <translation>Silenciar o activar el sonido</translation>
    </message>
    <message>
        <source>Louder</source>
        <translation>Más alto</translation>
    </message>
    <message>
        <source>Quieter</source>
        <translation>Más bajo</translation>
    </message>
</context>
<context>
    <name>WiFi</name>
    <message>
        <source>Could not join this network. Move closer or try again.</source>
        <translation>No se ha podido conectar a esta red. Acércate o inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Could not join this network. Check the password and try again.</source>
        <translation>No se ha podido conectar a esta red. Comprueba la contraseña e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Wi-Fi could not be switched. Try again.</source>
        <translation>No se ha podido cambiar la Wi-Fi. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Could not look for networks.</source>
        <translation>No se han podido buscar redes.</translation>
    </message>
    <message>
        <source>This network signs in with more than a password. Join it once in the system&apos;s network settings.</source>
        <translation>Esta red pide algo más que una contraseña para entrar. Conéctate a ella una vez desde los ajustes de red del sistema.</translation>
    </message>
</context>
<context>
    <name>WindowManagementService</name>
    <message>
        <source>The app could not perform this window action.</source>
        <translation>La app no ha podido realizar esta acción en la ventana.</translation>
    </message>
</context>
<context>
    <name>WindowPreviewCard</name>
    <message>
        <source>Minimized</source>
        <translation>Minimizada</translation>
    </message>
    <message>
        <source>Restores this window</source>
        <translation>Restaura esta ventana</translation>
    </message>
    <message>
        <source>Brings this window forward</source>
        <translation>Trae esta ventana al frente</translation>
    </message>
    <message numerus="yes">
        <source>%Ln windows</source>
        <comment>Window previews</comment>
        <translation>
            <numerusform>%Ln ventana</numerusform>
            <numerusform>%Ln ventanas</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for windows…</source>
        <translation>Buscando ventanas…</translation>
    </message>
    <message>
        <source>No windows on this desktop</source>
        <translation>No hay ventanas en este escritorio</translation>
    </message>
</context>
<context>
    <name>X11Workspace</name>
    <message>
        <source>The application has no window to bring forward.</source>
        <translation>La aplicación no tiene ninguna ventana que traer al frente.</translation>
    </message>
    <message>
        <source>The application does not run.</source>
        <translation>La aplicación no se está ejecutando.</translation>
    </message>
    <message>
        <source>The application has no window to close.</source>
        <translation>La aplicación no tiene ninguna ventana que cerrar.</translation>
    </message>
    <message>
        <source>Only this user&apos;s applications can be ended.</source>
        <translation>Solo se pueden cerrar las aplicaciones de este usuario.</translation>
    </message>
    <message>
        <source>The application is not installed.</source>
        <translation>La aplicación no está instalada.</translation>
    </message>
    <message>
        <source>The application did not start.</source>
        <translation>La aplicación no se inició.</translation>
    </message>
    <message>
        <source>Nothing to open.</source>
        <translation>No hay nada que abrir.</translation>
    </message>
    <message>
        <source>No application opens &quot;%1&quot;.</source>
        <translation>Ninguna aplicación abre &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No settings program is installed. Install your desktop&apos;s settings (GNOME Settings, KDE System Settings or the Xfce Settings Manager).</source>
        <translation>No hay ningún programa de configuración instalado. Instale la configuración de su escritorio (Configuración de GNOME, Preferencias del sistema de KDE o el Gestor de configuración de Xfce).</translation>
    </message>
</context>
<context>
    <name>Xcode action</name>
    <message>
        <source>%1 requested in %2</source>
        <translation>%1 solicitado en %2</translation>
    </message>
</context>
<context>
    <name>XcodeSession</name>
    <message>
        <source>Open a project in Xcode first.</source>
        <translation>Abre primero un proyecto en Xcode.</translation>
    </message>
    <message>
        <source>Wait for Xcode to finish loading the project.</source>
        <translation>Espera a que Xcode termine de cargar el proyecto.</translation>
    </message>
    <message>
        <source>The Xcode project changed. Refresh targets.</source>
        <translation>El proyecto de Xcode cambió. Actualiza los destinos.</translation>
    </message>
    <message>
        <source>Building…</source>
        <translation>Compilando…</translation>
    </message>
    <message>
        <source>Archiving…</source>
        <translation>Archivando…</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En ejecución</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Trabajando…</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>morvick::BrowserCard</name>
    <message>
        <source>Search Tabs</source>
        <translation>Buscar pestañas</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Nueva pestaña</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recargar</translation>
    </message>
    <message>
        <source>Connect to search open tabs across your browser windows.</source>
        <translation>Conecta para buscar pestañas abiertas en todas las ventanas del navegador.</translation>
    </message>
    <message>
        <source>Enable JavaScript from Apple Events in your browser to control tab media.</source>
        <translation>Activa JavaScript desde Apple Events en el navegador para controlar el contenido multimedia de las pestañas.</translation>
    </message>
    <message>
        <source>Search by title or address</source>
        <translation>Buscar por título o dirección</translation>
    </message>
    <message>
        <source>Connect Browser</source>
        <translation>Conectar navegador</translation>
    </message>
    <message>
        <source>Pause Tab Media</source>
        <translation>Pausar el contenido de la pestaña</translation>
    </message>
    <message>
        <source>Play Tab Media</source>
        <translation>Reproducir el contenido de la pestaña</translation>
    </message>
    <message>
        <source>Unmute Tab</source>
        <translation>Activar sonido de la pestaña</translation>
    </message>
    <message>
        <source>Mute Tab</source>
        <translation>Silenciar pestaña</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Cerrar pestaña</translation>
    </message>
    <message>
        <source>No matching tabs</source>
        <translation>Ninguna pestaña coincide</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir pestaña cerrada</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nueva ventana privada</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarAgendaEventRow</name>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>Open event link</source>
        <translation>Abrir enlace del evento</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarCard</name>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Conectar Calendario</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Mostrar calendarios</translation>
    </message>
    <message>
        <source>Show all calendars</source>
        <translation>Mostrar todos los calendarios</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Ocultar eventos de todo el día</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vencidos</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Conecta tus calendarios para ver aquí los eventos.</translation>
    </message>
    <message>
        <source>Filter calendars</source>
        <translation>Filtrar calendarios</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message>
        <source>All calendars are hidden</source>
        <translation>Todos los calendarios están ocultos</translation>
    </message>
    <message>
        <source>No events or reminders on this day</source>
        <translation>No hay eventos ni recordatorios este día</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>No hay eventos este día</translation>
    </message>
    <message>
        <source>See each day&apos;s reminders here too.</source>
        <translation>Consulta aquí también los recordatorios de cada día.</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Ahora</translation>
    </message>
    <message>
        <source>Up next</source>
        <translation>A continuación</translation>
    </message>
    <message>
        <source>No events or reminders today</source>
        <translation>No hay eventos ni recordatorios hoy</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Nada más hoy</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>See today&apos;s reminders here too.</source>
        <translation>Consulta aquí también los recordatorios de hoy.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Calendar view</source>
        <translation>Vista del calendario</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Abrir Calendario</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Events appear here once Evolution Data Server runs.</source>
        <translation>No hay ningún servicio de calendario en funcionamiento en este ordenador. Los eventos aparecerán aquí cuando Evolution Data Server esté en funcionamiento.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarDeleteConfirmation</name>
    <message>
        <source>Delete this repeating event?</source>
        <translation>¿Eliminar este evento repetido?</translation>
    </message>
    <message>
        <source>Delete this event?</source>
        <translation>¿Eliminar este evento?</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conservar</translation>
    </message>
    <message>
        <source>All future events</source>
        <translation>Todos los eventos futuros</translation>
    </message>
    <message>
        <source>Only this event</source>
        <translation>Solo este evento</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventEditor</name>
    <message>
        <source>Back to events</source>
        <translation>Volver a los eventos</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Título del evento</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Empieza</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>The event ends before it starts.</source>
        <translation>El evento termina antes de empezar.</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Event link</source>
        <translation>Enlace del evento</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Changes apply only to this occurrence.</source>
        <translation>Los cambios solo se aplican a esta repetición.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Eliminar evento</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Crear evento</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventRow</name>
    <message>
        <source>Repeats</source>
        <translation>Se repite</translation>
    </message>
    <message>
        <source>Open event link</source>
        <translation>Abrir enlace del evento</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Eliminar evento</translation>
    </message>
    <message>
        <source>Read-only calendar</source>
        <translation>Calendario de solo lectura</translation>
    </message>
    <message>
        <source>Delete event…</source>
        <translation>Eliminar evento…</translation>
    </message>
</context>
<context>
    <name>morvick::ClaudeCodeSettingsSection</name>
    <message>
        <source>Morvick’s hooks in Claude Code’s settings report running sessions, questions and permission requests to the Dock. Your other hooks are kept.</source>
        <translation>Los hooks de Morvick en los ajustes de Claude Code informan al Dock de las sesiones en curso, las preguntas y las solicitudes de permiso. Tus otros hooks se conservan.</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Needs an update</source>
        <translation>Necesita una actualización</translation>
    </message>
    <message>
        <source>Update Hooks</source>
        <translation>Actualizar hooks</translation>
    </message>
    <message>
        <source>Remove Hooks</source>
        <translation>Eliminar hooks</translation>
    </message>
</context>
<context>
    <name>morvick::DockApplicationCard</name>
    <message>
        <source>Open App</source>
        <translation>Abrir app</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icono (predeterminado)</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Elegir carpetas</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>Other…</source>
        <translation>Otra…</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Elegir una carpeta</translation>
    </message>
    <message>
        <source>Restore Default Folders</source>
        <translation>Restaurar las carpetas predeterminadas</translation>
    </message>
    <message>
        <source>Up to six folders.</source>
        <translation>Hasta seis carpetas.</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardDateChip</name>
    <message>
        <source>Shows a calendar to pick the day</source>
        <translation>Muestra un calendario para elegir el día</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardMonthPicker</name>
    <message>
        <source>Previous month</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mes siguiente</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardSearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Borrar búsqueda</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardTimeField</name>
    <message>
        <source>Time</source>
        <comment>Time field</comment>
        <translation>Hora</translation>
    </message>
</context>
<context>
    <name>morvick::DockView</name>
    <message>
        <source>Clipboard History</source>
        <comment>Dock</comment>
        <translation>Historial del portapapeles</translation>
    </message>
    <message>
        <source>Trash</source>
        <comment>Dock item</comment>
        <translation>Papelera</translation>
    </message>
    <message>
        <source>Apps</source>
        <comment>Default app folder name</comment>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Nothing copied yet</source>
        <translation>Aún no se ha copiado nada</translation>
    </message>
    <message>
        <source>Spacer</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En ejecución</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>No está en ejecución</translation>
    </message>
    <message>
        <source>Notifications: %1</source>
        <comment>Dock badge</comment>
        <translation>Notificaciones: %1</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Use Live Widget</source>
        <translation>Usar widget en vivo</translation>
    </message>
</context>
<context>
    <name>morvick::FolderStackView</name>
    <message>
        <source>Open in Finder</source>
        <translation>Abrir en el Finder</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Esta carpeta está vacía</translation>
    </message>
    <message>
        <source>Open in File Manager</source>
        <translation>Abrir en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>morvick::MonthCalendarView</name>
    <message>
        <source>Contains events</source>
        <translation>Tiene eventos</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mes siguiente</translation>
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
    <message>
        <source>Classic</source>
        <translation>Clásico</translation>
    </message>
</context>
<context>
    <name>morvick::MusicPlayerCard</name>
    <message>
        <source>Playback position</source>
        <translation>Posición de reproducción</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aleatorio</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Output Volume</source>
        <extracomment>Audio</extracomment>
        <translation>Volumen de salida</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Conectar reproductor</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
    <message>
        <source>Cover unavailable. Try again.</source>
        <extracomment>Artwork failure</extracomment>
        <translation>Portada no disponible. Inténtalo de nuevo.</translation>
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
        <source>Volume controlled by device</source>
        <extracomment>Audio</extracomment>
        <translation>Volumen controlado por el dispositivo</translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Marcar como favorito</translation>
    </message>
</context>
<context>
    <name>morvick::NetworkAccessWindow</name>
    <message>
        <source>Allow location access</source>
        <translation>Permitir el acceso a la ubicación</translation>
    </message>
    <message>
        <source>macOS needs location access to show nearby Wi-Fi network names.</source>
        <translation>macOS necesita acceso a la ubicación para mostrar los nombres de las redes Wi-Fi cercanas.</translation>
    </message>
    <message>
        <source>Location access is enabled.</source>
        <translation>El acceso a la ubicación está activado.</translation>
    </message>
    <message>
        <source>Open the Wi-Fi banner to see nearby networks.</source>
        <translation>Abre el banner de Wi-Fi para ver las redes cercanas.</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>Esperando el acceso a la ubicación…</translation>
    </message>
    <message>
        <source>No permission dialog appeared. Open Location Settings and allow Morvick.</source>
        <translation>No apareció ningún cuadro de permiso. Abre los ajustes de Ubicación y permite Morvick.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Ajustes de Ubicación…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Permitir ubicación</translation>
    </message>
    <message>
        <source>Wi-Fi networks</source>
        <comment>Location permission window</comment>
        <translation>Redes Wi-Fi</translation>
    </message>
</context>
<context>
    <name>morvick::ReminderRow</name>
    <message>
        <source>Marks this reminder as done</source>
        <translation>Marca este recordatorio como hecho</translation>
    </message>
</context>
<context>
    <name>morvick::RemindersCard</name>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>Open Reminders</source>
        <translation>Abrir Recordatorios</translation>
    </message>
    <message>
        <source>See and add reminders without leaving your work.</source>
        <comment>Reminders</comment>
        <translation>Consulta y añade recordatorios sin dejar lo que haces.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <comment>Reminders</comment>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>No open reminders</source>
        <comment>Reminders</comment>
        <translation>No hay recordatorios pendientes</translation>
    </message>
    <message>
        <source>Add a reminder…</source>
        <translation>Añadir un recordatorio…</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Crear recordatorio</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Todo hecho</translation>
    </message>
    <message>
        <source>%1 more in Reminders</source>
        <comment>Reminders</comment>
        <translation>%1 más en Recordatorios</translation>
    </message>
    <message>
        <source>Morvick shows your open reminders here and adds new ones to your default list.</source>
        <translation>Morvick muestra aquí tus recordatorios pendientes y añade los nuevos a tu lista predeterminada.</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Reminders appear here once Evolution Data Server runs.</source>
        <translation>No hay ningún servicio de calendario en funcionamiento en este ordenador. Los recordatorios aparecerán aquí cuando Evolution Data Server esté en funcionamiento.</translation>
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
    <message>
        <source>Startup</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <translation>Abrir Morvick al iniciar sesión</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in to your Mac.</source>
        <translation>Abre Morvick automáticamente cuando inicias sesión en el Mac.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Morvick&apos;s language, independent of the system&apos;s.</source>
        <translation>El idioma de Morvick, independiente del del sistema.</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in.</source>
        <translation>Abrir Morvick automáticamente al iniciar sesión.</translation>
    </message>
    <message>
        <source>Pin the Desktop’s Favourites</source>
        <translation>Fijar los favoritos del escritorio</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <translation>Importar el dock del escritorio</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you log in.</source>
        <translation>Abre Morvick automáticamente cuando inicias sesión.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>No matching settings</source>
        <translation>Ningún ajuste coincide</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Buscar ajustes</translation>
    </message>
    <message>
        <source>Dock</source>
        <comment>Settings sidebar group</comment>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>Settings sidebar group</comment>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Settings sidebar group</comment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Bring your pinned apps, folders and compatible Dock preferences into Morvick.</source>
        <translation>Trae tus apps fijadas, carpetas y preferencias compatibles del Dock a Morvick.</translation>
    </message>
    <message>
        <source>Pin the applications your desktop keeps as favourites, as Morvick did at its first start.</source>
        <translation>Fija las aplicaciones que tu escritorio guarda como favoritas, como hizo Morvick en su primer inicio.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Borrar búsqueda</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsActionsCard</name>
    <message>
        <source>Quick settings</source>
        <translation>Ajustes rápidos</translation>
    </message>
    <message>
        <source>Choose up to three icons for the Dock.</source>
        <translation>Elige hasta tres iconos para el Dock.</translation>
    </message>
    <message>
        <source>More settings coming soon.</source>
        <translation>Pronto habrá más ajustes.</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsControlPanel</name>
    <message>
        <source>Wi-Fi Settings…</source>
        <translation>Ajustes de Wi-Fi…</translation>
    </message>
    <message>
        <source>Bluetooth Settings…</source>
        <translation>Ajustes de Bluetooth…</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Ajustes de sonido…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Checking status…</source>
        <translation>Comprobando el estado…</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this Mac.</source>
        <translation>La Wi-Fi no está disponible en este Mac.</translation>
    </message>
    <message>
        <source>Wi-Fi is on</source>
        <translation>La Wi-Fi está activada</translation>
    </message>
    <message>
        <source>Wi-Fi is off</source>
        <translation>La Wi-Fi está desactivada</translation>
    </message>
    <message>
        <source>Allow location access to see nearby Wi-Fi networks.</source>
        <translation>Permite el acceso a la ubicación para ver las redes Wi-Fi cercanas.</translation>
    </message>
    <message>
        <source>Turn on Location Services to see nearby Wi-Fi networks.</source>
        <translation>Activa la localización para ver las redes Wi-Fi cercanas.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Ajustes de ubicación…</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>Esperando el acceso a la ubicación…</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Show networks</source>
        <translation>Mostrar redes</translation>
    </message>
    <message>
        <source>If no prompt appears, open Location Settings and allow Morvick.</source>
        <translation>Si no aparece ninguna solicitud, abre los ajustes de ubicación y permite Morvick.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>Refresh networks</source>
        <translation>Actualizar redes</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Wi-Fi action</comment>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Wi-Fi action</comment>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>macOS is hiding network names. Check Morvick in Location Services.</source>
        <translation>macOS oculta los nombres de las redes. Revisa Morvick en Localización.</translation>
    </message>
    <message>
        <source>The Wi-Fi networks nearby do not show their names.</source>
        <translation>Las redes Wi-Fi cercanas no muestran sus nombres.</translation>
    </message>
    <message>
        <source>Looking for networks…</source>
        <translation>Buscando redes…</translation>
    </message>
    <message>
        <source>No nearby networks found.</source>
        <translation>No se han encontrado redes cercanas.</translation>
    </message>
    <message>
        <source>Network password</source>
        <translation>Contraseña de la red</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Conectarse</translation>
    </message>
    <message>
        <source>Bluetooth is on</source>
        <translation>El Bluetooth está activado</translation>
    </message>
    <message>
        <source>Bluetooth is off</source>
        <translation>El Bluetooth está desactivado</translation>
    </message>
    <message>
        <source>No paired devices.</source>
        <translation>No hay dispositivos enlazados.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Bluetooth</comment>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Bluetooth</comment>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Desconectar dispositivo</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>Desconectar %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conectar %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Select device</source>
        <comment>Sound output</comment>
        <translation>Seleccionar dispositivo</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Dispositivo de salida</translation>
    </message>
    <message>
        <source>System Default</source>
        <comment>Sound output</comment>
        <translation>Predeterminado del sistema</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <translation>Volumen controlado por el dispositivo</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this computer.</source>
        <translation>El Wi-Fi no está disponible en este ordenador.</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>%1%</source>
        <comment>Update download progress in per cent</comment>
        <translation>%1 %</translation>
    </message>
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
    <message>
        <source>Any app in the dock can become a live widget. Shift-click a tile, or choose a widget from its menu.</source>
        <translation>Cualquier app del dock puede convertirse en un widget en vivo. Haz clic con Mayús en un mosaico o elige un widget en su menú.</translation>
    </message>
    <message>
        <source>Your desktop</source>
        <translation>Tu escritorio</translation>
    </message>
    <message>
        <source>Sound, calendars, Bluetooth and windows come from your desktop’s own services, as soon as they run. Nothing needs to be allowed first.</source>
        <translation>El sonido, los calendarios, el Bluetooth y las ventanas vienen de los servicios de tu escritorio en cuanto se ejecutan. No hace falta permitir nada antes.</translation>
    </message>
    <message>
        <source>Widgets for calendars, mail and your music players show what those apps share with the desktop.</source>
        <translation>Los widgets de calendarios, correo y reproductores de música muestran lo que esas apps comparten con el escritorio.</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from its tray icon or in Settings.</source>
        <translation>Tu dock está listo. Cambia lo que quieras más tarde desde su icono en la bandeja o en Configuración.</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Choose Mac access</source>
        <translation>Elegir acceso al Mac</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Revisar acceso</translation>
    </message>
    <message>
        <source>Connect apps</source>
        <translation>Conectar apps</translation>
    </message>
    <message>
        <source>A familiar Dock with live widgets for the apps you use every day.</source>
        <translation>Un Dock familiar con widgets en vivo para las apps que usas a diario.</translation>
    </message>
    <message>
        <source>A dock with live widgets for the apps you use every day.</source>
        <translation>Un dock con widgets en vivo para las apps que usas a diario.</translation>
    </message>
    <message>
        <source>Live widgets</source>
        <translation>Widgets en vivo</translation>
    </message>
    <message>
        <source>Music, Calendar, browser tabs, Xcode builds and more, right in your Dock.</source>
        <translation>Música, Calendario, pestañas del navegador, compilaciones de Xcode y más, en tu Dock.</translation>
    </message>
    <message>
        <source>Music, calendars, browser tabs, terminals and more, right in your dock.</source>
        <translation>Música, calendarios, pestañas del navegador, terminales y más, en tu dock.</translation>
    </message>
    <message>
        <source>Any edge, any display</source>
        <translation>Cualquier borde, cualquier pantalla</translation>
    </message>
    <message>
        <source>Bottom, top or sides, with its own position on every monitor.</source>
        <translation>Abajo, arriba o a los lados, con su propia posición en cada monitor.</translation>
    </message>
    <message>
        <source>Private by design</source>
        <translation>Privado por diseño</translation>
    </message>
    <message>
        <source>Access is optional, granted per app and checked without prompts.</source>
        <translation>El acceso es opcional, se concede por app y se comprueba sin avisos.</translation>
    </message>
    <message>
        <source>Setup takes about a minute. You can change everything later in Settings.</source>
        <translation>La configuración lleva un minuto. Puedes cambiarlo todo después en Ajustes.</translation>
    </message>
    <message>
        <source>Try a live widget</source>
        <translation>Prueba un widget en vivo</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your Dock, with your style. The preview never changes your apps.</source>
        <translation>Así es exactamente como se ve en tu Dock, con tu estilo. La vista previa nunca cambia tus apps.</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your dock, with your style. The preview never changes your apps.</source>
        <translation>Así es exactamente como se ve en tu dock, con tu estilo. La vista previa nunca cambia tus apps.</translation>
    </message>
    <message>
        <source>Option-click an app to switch between its icon and widgets.</source>
        <translation>Haz clic con Opción en una app para alternar entre su icono y sus widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to switch between its icon and widgets.</source>
        <translation>Haz clic con Mayús en una app para alternar entre su icono y sus widgets.</translation>
    </message>
    <message>
        <source>Click a widget to open its card with full controls.</source>
        <translation>Haz clic en un widget para abrir su tarjeta con todos los controles.</translation>
    </message>
    <message>
        <source>What Morvick uses on this desktop</source>
        <translation>Lo que Morvick usa en este escritorio</translation>
    </message>
    <message>
        <source>Your desktop asks no permission for most of what the dock does. Here is what Morvick reads and how it stands now; change it later in Settings.</source>
        <translation>Tu escritorio no pide permiso para casi nada de lo que hace el dock. Esto es lo que Morvick lee y cómo está ahora; cámbialo después en Ajustes.</translation>
    </message>
    <message>
        <source>Choose your Mac access</source>
        <translation>Elige el acceso al Mac</translation>
    </message>
    <message>
        <source>Morvick asks only for what a feature uses. Each item is optional and can be changed later in Settings → Integrations.</source>
        <translation>Morvick solo pide lo que usa una función. Cada elemento es opcional y puede cambiarse después en Ajustes → Integraciones.</translation>
    </message>
    <message>
        <source>Window control</source>
        <translation>Control de ventanas</translation>
    </message>
    <message>
        <source>The window manager lets Morvick list, raise, minimise and arrange windows; your desktop asks no permission for it.</source>
        <translation>El gestor de ventanas permite a Morvick listar, traer al frente, minimizar y ordenar ventanas; tu escritorio no pide permiso para ello.</translation>
    </message>
    <message>
        <source>The window manager does not answer Morvick&apos;s window requests.</source>
        <translation>El gestor de ventanas no responde a las peticiones de ventanas de Morvick.</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Comprobar de nuevo</translation>
    </message>
    <message>
        <source>Window pictures</source>
        <translation>Imágenes de ventanas</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>Window previews and the minimise animation read window pictures from the X server.</source>
        <translation>Las vistas previas de ventanas y la animación de minimizar leen las imágenes de las ventanas del servidor X.</translation>
    </message>
    <message>
        <source>The X server refuses window pictures to Morvick, so previews show window titles only.</source>
        <translation>El servidor X niega a Morvick las imágenes de las ventanas, así que las vistas previas solo muestran los títulos.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>Shows your events from the desktop&apos;s calendar server (Evolution Data Server) and creates or edits events only when you ask.</source>
        <translation>Muestra tus eventos del servidor de calendarios del escritorio (Evolution Data Server) y solo crea o edita eventos cuando lo pides.</translation>
    </message>
    <message>
        <source>The desktop&apos;s calendar server (Evolution Data Server) is not running. It starts with your calendar app; then your events show here.</source>
        <translation>El servidor de calendarios del escritorio (Evolution Data Server) no está en marcha. Se inicia con tu app de calendario; luego tus eventos aparecen aquí.</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message>
        <source>Manages windows, mirrors notification badges, pastes from Clipboard History and reads ChatGPT, Calculator and terminal windows.</source>
        <translation>Gestiona ventanas, refleja las insignias de notificaciones, pega desde el Historial del portapapeles y lee ventanas de ChatGPT, Calculadora y terminales.</translation>
    </message>
    <message>
        <source>Open Accessibility</source>
        <translation>Abrir Accesibilidad</translation>
    </message>
    <message>
        <source>In System Settings, turn on Morvick, then come back here.</source>
        <translation>En Ajustes del Sistema, activa Morvick y vuelve aquí.</translation>
    </message>
    <message>
        <source>Open Settings…</source>
        <translation>Abrir Ajustes…</translation>
    </message>
    <message>
        <source>Allow Calendar</source>
        <translation>Permitir Calendario</translation>
    </message>
    <message>
        <source>Shows your events in the Calendar widget and creates or edits events only when you ask.</source>
        <translation>Muestra tus eventos en el widget Calendario y solo crea o edita eventos cuando lo pides.</translation>
    </message>
    <message>
        <source>Location for Wi-Fi</source>
        <translation>Ubicación para Wi-Fi</translation>
    </message>
    <message>
        <source>macOS shows nearby Wi-Fi names only to apps with location access. Morvick never reads your coordinates.</source>
        <translation>macOS solo muestra los nombres de las redes Wi-Fi cercanas a las apps con acceso a la ubicación. Morvick nunca lee tus coordenadas.</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Permitir ubicación</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Acceso total al disco</translation>
    </message>
    <message>
        <source>macOS keeps the Trash folder private. With access, the Trash fills and empties the instant you move something, like the native Dock; without it, Morvick asks Finder every second.</source>
        <translation>macOS mantiene privada la carpeta de la Papelera. Con acceso, la Papelera se llena y se vacía al instante, como en el Dock nativo; sin él, Morvick pregunta al Finder cada segundo.</translation>
    </message>
    <message>
        <source>Open Full Disk Access…</source>
        <translation>Abrir Acceso total al disco…</translation>
    </message>
    <message>
        <source>Turn on Morvick in the list. macOS may ask to reopen Morvick to apply it.</source>
        <translation>Activa Morvick en la lista. macOS puede pedir que vuelvas a abrir Morvick para aplicarlo.</translation>
    </message>
    <message>
        <source>Open Login Items…</source>
        <translation>Abrir Ítems de inicio…</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Allow Morvick in Login Items to finish enabling startup.</source>
        <translation>Permite Morvick en Ítems de inicio para terminar de activar el arranque.</translation>
    </message>
    <message>
        <source>Keeps your Dock ready every time you sign in.</source>
        <translation>Mantiene tu Dock listo cada vez que inicias sesión.</translation>
    </message>
    <message>
        <source>Keeps your dock ready every time you sign in.</source>
        <translation>Mantiene tu dock listo cada vez que inicias sesión.</translation>
    </message>
    <message>
        <source>%1 of %2 enabled</source>
        <comment>Welcome access progress</comment>
        <translation>%1 de %2 activados</translation>
    </message>
    <message>
        <source>Updates automatically</source>
        <translation>Se actualiza automáticamente</translation>
    </message>
    <message>
        <source>Location and Full Disk Access are not needed here: this desktop shows Wi-Fi names and the Trash to Morvick without asking. Checking access never shows a dialog.</source>
        <translation>La ubicación y el acceso total al disco no hacen falta aquí: este escritorio muestra a Morvick los nombres de las redes Wi-Fi y la Papelera sin pedirlo. Comprobar el acceso nunca muestra un diálogo.</translation>
    </message>
    <message>
        <source>Bluetooth is requested only when you open the Bluetooth panel. Checking access never shows a dialog.</source>
        <translation>El Bluetooth solo se pide cuando abres el panel Bluetooth. Comprobar el acceso nunca muestra un diálogo.</translation>
    </message>
    <message>
        <source>Connect the apps you use</source>
        <translation>Conecta las apps que usas</translation>
    </message>
    <message>
        <source>Music players, calendars and mail share what their widgets show with the desktop on their own, so they need nothing here. The coding agent connects through hooks on this computer.</source>
        <translation>Los reproductores de música, los calendarios y el correo comparten por sí solos con el escritorio lo que muestran sus widgets, así que aquí no necesitan nada. El agente de programación se conecta mediante hooks en este ordenador.</translation>
    </message>
    <message>
        <source>Automation lets a widget talk to its app — play music, read tabs or create notes. macOS asks once per app, and only when you click Enable.</source>
        <translation>La automatización permite que un widget hable con su app: reproducir música, leer pestañas o crear notas. macOS pregunta una vez por app, y solo cuando haces clic en Activar.</translation>
    </message>
    <message>
        <source>You&apos;re all set</source>
        <translation>Todo listo</translation>
    </message>
    <message>
        <source>Morvick is in your Dock. A few things worth knowing:</source>
        <translation>Morvick está en tu Dock. Algunas cosas que conviene saber:</translation>
    </message>
    <message>
        <source>Morvick is on your desktop. A few things worth knowing:</source>
        <translation>Morvick está en tu escritorio. Algunas cosas que conviene saber:</translation>
    </message>
    <message>
        <source>%1 apps connected</source>
        <comment>Welcome summary</comment>
        <translation>%1 apps conectadas</translation>
    </message>
    <message>
        <source>1 app connected</source>
        <comment>Welcome summary</comment>
        <translation>1 app conectada</translation>
    </message>
    <message>
        <source>No apps connected yet</source>
        <translation>Aún no hay apps conectadas</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>No activado</translation>
    </message>
    <message>
        <source>Option-click an app to cycle its widgets.</source>
        <translation>Haz clic con Opción en una app para recorrer sus widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to cycle its widgets.</source>
        <translation>Haz clic con Mayús en una app para recorrer sus widgets.</translation>
    </message>
    <message>
        <source>Right-click the Dock for position and settings.</source>
        <translation>Haz clic derecho en el Dock para la posición y los ajustes.</translation>
    </message>
    <message>
        <source>Right-click the dock for position and settings.</source>
        <translation>Haz clic derecho en el dock para la posición y los ajustes.</translation>
    </message>
    <message>
        <source>Drag apps, folders and files to pin them.</source>
        <translation>Arrastra apps, carpetas y archivos para fijarlos.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the menu bar icon.</source>
        <translation>Abre Ajustes en cualquier momento desde el icono de la barra de menús.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the tray icon.</source>
        <translation>Abre Ajustes en cualquier momento desde el icono de la bandeja.</translation>
    </message>
</context>
<context>
    <name>ClipboardPaste</name>
    <message>
        <source>Choose a destination app before opening clipboard history.</source>
        <comment>Paste</comment>
        <translation>Elige una aplicación de destino antes de abrir el historial del portapapeles.</translation>
    </message>
    <message>
        <source>Item copied. Allow Morvick in Accessibility, then select the item again to paste.</source>
        <comment>Paste permission</comment>
        <translation>Elemento copiado. Permite Morvick en Accesibilidad y vuelve a seleccionar el elemento para pegarlo.</translation>
    </message>
    <message>
        <source>Could not restore the destination app. The item remains copied.</source>
        <comment>Paste failure</comment>
        <translation>No se ha podido restaurar la aplicación de destino. El elemento sigue copiado.</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardHistoryCard</name>
    <message>
        <source>Unpin item</source>
        <translation>Desfijar elemento</translation>
    </message>
    <message>
        <source>Pin item</source>
        <translation>Fijar elemento</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Eliminar elemento</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Historial del portapapeles</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Pausar la captura</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Borrar el historial no fijado</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conservar</translation>
    </message>
    <message>
        <source>Search clipboard</source>
        <translation>Buscar en el portapapeles</translation>
    </message>
    <message>
        <source>Reset Saved History…</source>
        <translation>Restablecer el historial guardado…</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Alt-click to copy only.</source>
        <translation>Haz clic para pegar en la aplicación anterior. Alt-clic para solo copiar.</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Shift-click to copy only.</source>
        <translation>Haz clic para pegar en la aplicación anterior. Clic con Mayús para solo copiar.</translation>
    </message>
    <message>
        <source>Resume capture</source>
        <translation>Reanudar la captura</translation>
    </message>
    <message>
        <source>No copied items</source>
        <translation>No hay elementos copiados</translation>
    </message>
    <message>
        <source>Copied text, files and images appear here.</source>
        <translation>El texto, los archivos y las imágenes copiados aparecen aquí.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>No hay resultados para “%1”</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Comprueba la ortografía o prueba una nueva búsqueda.</translation>
    </message>
    <message>
        <source>Clear unpinned history?</source>
        <translation>¿Borrar el historial no fijado?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Delete the saved history?</source>
        <translation>¿Eliminar el historial guardado?</translation>
    </message>
    <message>
        <source>The saved file and its key are deleted; what this card lists now is kept and saved afresh.</source>
        <translation>Se eliminan el archivo guardado y su clave; lo que esta tarjeta muestra ahora se conserva y se guarda de nuevo.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Pinned items stay. This can&apos;t be undone.</source>
        <translation>Los elementos fijados se quedan. No se puede deshacer.</translation>
    </message>
</context>
<context>
    <name>FoldersTile</name>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
</context>
<context>
    <name>KeyEvents</name>
    <message>
        <source>No keyboard can be pressed on this desktop.</source>
        <translation>No se pueden pulsar teclas en este escritorio.</translation>
    </message>
    <message>
        <source>This key does not exist on the keyboard.</source>
        <translation>Esta tecla no existe en el teclado.</translation>
    </message>
    <message>
        <source>The application is no longer in front.</source>
        <translation>La aplicación ya no está en primer plano.</translation>
    </message>
</context>
<context>
    <name>JWLibrary</name>
    <message>
        <source>This passage is unavailable. Try again or open JW Library.</source>
        <comment>JW Bible</comment>
        <translation>Este pasaje no está disponible. Vuelve a intentarlo o abre JW Library.</translation>
    </message>
    <message>
        <source>Daily text is unavailable. Try again or open the official page.</source>
        <comment>JW reading</comment>
        <translation>El texto diario no está disponible. Vuelve a intentarlo o abre la página oficial.</translation>
    </message>
    <message>
        <source>The page could not be read.</source>
        <translation>No se pudo leer la página.</translation>
    </message>
    <message>
        <source>The server answered with an error.</source>
        <translation>El servidor respondió con un error.</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Cargando el texto diario…</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Music videos are unavailable. Try again later.</source>
        <comment>JW music videos</comment>
        <translation>Los videos musicales no están disponibles. Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>Music videos</source>
        <comment>JW music videos</comment>
        <translation>Videos musicales</translation>
    </message>
    <message>
        <source>“%1” could not be played.</source>
        <comment>JW music videos</comment>
        <translation>No se pudo reproducir «%1».</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>JW Library</source>
        <translation>JW Library</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Reproduciendo</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactivo</translation>
    </message>
</context>
<context>
    <name>morvick::JWLibraryCard</name>
    <message>
        <source>Daily text</source>
        <translation>Texto diario</translation>
    </message>
    <message>
        <source>Bible</source>
        <translation>Biblia</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lectura</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Día anterior</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Día siguiente</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Cargando el texto diario…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Open online</source>
        <translation>Abrir en línea</translation>
    </message>
    <message>
        <source>Read in JW Library</source>
        <translation>Leer en JW Library</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Capítulo</translation>
    </message>
    <message>
        <source>Verse</source>
        <translation>Versículo</translation>
    </message>
    <message>
        <source>Loading passage…</source>
        <translation>Cargando el pasaje…</translation>
    </message>
    <message>
        <source>Previous verse</source>
        <translation>Versículo anterior</translation>
    </message>
    <message>
        <source>Next verse</source>
        <translation>Versículo siguiente</translation>
    </message>
    <message>
        <source>Meetings</source>
        <translation>Reuniones</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Marcar como leído</translation>
    </message>
    <message>
        <source>%1 %2:%3</source>
        <translation>%1 %2:%3</translation>
    </message>
    <message>
        <source>Music videos</source>
        <translation>Videos musicales</translation>
    </message>
</context>
<context>
    <name>Mail</name>
    <message>
        <source>Mail is unavailable.</source>
        <translation>Mail no está disponible.</translation>
    </message>
    <message>
        <source>Open Mail to connect your mailboxes.</source>
        <comment>Mail</comment>
        <translation>Abre Mail para conectar tus buzones.</translation>
    </message>
    <message>
        <source>See messages</source>
        <translation>Ver mensajes</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Todo al día</translation>
    </message>
    <message>
        <source>%1 unread</source>
        <translation>%1 sin leer</translation>
    </message>
    <message>
        <source>No subject</source>
        <comment>Mail</comment>
        <translation>Sin asunto</translation>
    </message>
    <message>
        <source>Connect Mail to view your mailboxes and recent messages.</source>
        <comment>Mail</comment>
        <translation>Conecta Mail para ver tus buzones y mensajes recientes.</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <comment>Mail</comment>
        <translation>Buzones</translation>
    </message>
</context>
<context>
    <name>morvick::EmailCard</name>
    <message>
        <source>Mailboxes</source>
        <translation>Buzones</translation>
    </message>
    <message>
        <source>New Email</source>
        <translation>Nuevo correo</translation>
    </message>
    <message>
        <source>Mail view</source>
        <translation>Vista de Mail</translation>
    </message>
    <message>
        <source>Connect Mail</source>
        <translation>Conectar Mail</translation>
    </message>
    <message>
        <source>Open Mail</source>
        <translation>Abrir Mail</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>No messages in this mailbox.</source>
        <translation>No hay mensajes en este buzón.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>Abrir en Mail</translation>
    </message>
    <message>
        <source>Reply in Mail</source>
        <translation>Responder en Mail</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Review and send in your email app.</source>
        <translation>Revisa y envía desde tu aplicación de correo.</translation>
    </message>
    <message>
        <source>Continue in Email</source>
        <translation>Continuar en el correo</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>No leído</translation>
    </message>
    <message>
        <source>Could not open the email: %1</source>
        <translation>No se pudo abrir el correo: %1</translation>
    </message>
</context>
<context>
    <name>TerminalActivity</name>
    <message>
        <source>Shell ready</source>
        <translation>Shell lista</translation>
    </message>
    <message>
        <source>No open windows</source>
        <translation>No hay ventanas abiertas</translation>
    </message>
    <message>
        <source>Terminal closed</source>
        <translation>Terminal cerrado</translation>
    </message>
    <message>
        <source>Open the terminal to start a session.</source>
        <translation>Abre el terminal para iniciar una sesión.</translation>
    </message>
    <message>
        <source>Activity unavailable</source>
        <translation>Actividad no disponible</translation>
    </message>
    <message>
        <source>No command running</source>
        <translation>Ningún comando en ejecución</translation>
    </message>
</context>
<context>
    <name>DeveloperCard</name>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
</context>
<context>
    <name>TerminalActivityCard</name>
    <message>
        <source>Terminal activity</source>
        <translation>Actividad del terminal</translation>
    </message>
    <message>
        <source>Open terminal</source>
        <translation>Abrir terminal</translation>
    </message>
</context>
<context>
    <name>EditorProjects</name>
    <message>
        <source>Opens the project</source>
        <translation>Abre el proyecto</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Proyectos recientes</translation>
    </message>
    <message>
        <source>Open a folder in %1</source>
        <translation>Abre una carpeta en %1</translation>
    </message>
    <message>
        <source>Click one to open it in %1.</source>
        <translation>Haz clic en uno para abrirlo en %1.</translation>
    </message>
    <message>
        <source>Search Projects</source>
        <translation>Buscar proyectos</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>Loading projects…</source>
        <translation>Cargando proyectos…</translation>
    </message>
    <message>
        <source>No projects match.</source>
        <translation>Ningún proyecto coincide.</translation>
    </message>
    <message>
        <source>No recent projects. Open a folder in %1 and it shows up here.</source>
        <translation>No hay proyectos recientes. Abre una carpeta en %1 y aparecerá aquí.</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir proyecto</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Mostrar en Archivos</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>Abrir en Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>in %1 sec.</source>
        <translation>en %1 s</translation>
    </message>
    <message>
        <source>in %1 hr.</source>
        <translation>en %1 h</translation>
    </message>
    <message>
        <source>in %1 d.</source>
        <translation>en %1 d</translation>
    </message>
    <message>
        <source>in %1 wk.</source>
        <translation>en %1 sem.</translation>
    </message>
    <message>
        <source>in %1 mo.</source>
        <translation>en %1 meses</translation>
    </message>
    <message>
        <source>in %1 yr.</source>
        <translation>en %1 año(s)</translation>
    </message>
    <message>
        <source>in %1 min.</source>
        <translation>en %1 min</translation>
    </message>
    <message>
        <source>%1 sec. ago</source>
        <translation>hace %1 s</translation>
    </message>
    <message>
        <source>%1 min. ago</source>
        <translation>hace %1 min</translation>
    </message>
    <message>
        <source>%1 hr. ago</source>
        <translation>hace %1 h</translation>
    </message>
    <message>
        <source>%1 d. ago</source>
        <translation>hace %1 d</translation>
    </message>
    <message>
        <source>%1 wk. ago</source>
        <translation>hace %1 sem.</translation>
    </message>
    <message>
        <source>%1 mo. ago</source>
        <translation>hace %1 meses</translation>
    </message>
    <message>
        <source>%1 yr. ago</source>
        <translation>hace %1 años</translation>
    </message>
</context>
<context>
    <name>ChatActivity</name>
    <message>
        <source>Completed</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Necesita tu atención</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Recent chat</source>
        <translation>Chat reciente</translation>
    </message>
</context>
<context>
    <name>ActiveChat</name>
    <message>
        <source>Current chat</source>
        <translation>Chat actual</translation>
    </message>
</context>
<context>
    <name>NativeChat</name>
    <message>
        <source>Open the ChatGPT app to connect.</source>
        <translation>Abre la app de ChatGPT para conectar.</translation>
    </message>
    <message>
        <source>Allow Accessibility to read the open ChatGPT app.</source>
        <translation>Permite la Accesibilidad para leer la app de ChatGPT abierta.</translation>
    </message>
    <message>
        <source>ChatGPT did not expose a readable window. Show its main window and try again.</source>
        <translation>ChatGPT no mostró una ventana legible. Muestra su ventana principal y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>This conversation is unavailable. Refresh the ChatGPT sidebar.</source>
        <translation>Esta conversación no está disponible. Actualiza la barra lateral de ChatGPT.</translation>
    </message>
</context>
<context>
    <name>AskChatGPT</name>
    <message>
        <source>Allow Morvick in Accessibility to send prompts to ChatGPT.</source>
        <translation>Permite Morvick en Accesibilidad para enviar prompts a ChatGPT.</translation>
    </message>
    <message>
        <source>ChatGPT did not come forward. Try again.</source>
        <translation>ChatGPT no pasó al frente. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>ChatGPT did not open a new chat, so the prompt was not sent.</source>
        <translation>ChatGPT no abrió un chat nuevo, así que el prompt no se envió.</translation>
    </message>
</context>
<context>
    <name>ChatGPTTile</name>
    <message>
        <source>Waiting for you</source>
        <translation>Esperándote</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>Escribiendo…</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Respuesta lista</translation>
    </message>
    <message>
        <source>Needs Accessibility</source>
        <translation>Requiere Accesibilidad</translation>
    </message>
    <message>
        <source>Show its window</source>
        <translation>Muestra su ventana</translation>
    </message>
    <message>
        <source>Not open</source>
        <translation>No está abierto</translation>
    </message>
    <message>
        <source>Last chat</source>
        <translation>Último chat</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Mostrar controles</translation>
    </message>
</context>
<context>
    <name>ChatGPTCard</name>
    <message>
        <source>Ask ChatGPT…</source>
        <translation>Pregunta a ChatGPT…</translation>
    </message>
    <message>
        <source>Send to ChatGPT</source>
        <translation>Enviar a ChatGPT</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recargar</translation>
    </message>
    <message>
        <source>Opens a new chat in ChatGPT and sends it.</source>
        <translation>Abre un chat nuevo en ChatGPT y lo envía.</translation>
    </message>
    <message>
        <source>Connect to the %1 app running on this computer.</source>
        <translation>Conéctate a la app %1 abierta en este ordenador.</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conectar %1</translation>
    </message>
    <message>
        <source>No chats in progress</source>
        <translation>Ningún chat en curso</translation>
    </message>
    <message>
        <source>Chat status unavailable</source>
        <translation>Estado de los chats no disponible</translation>
    </message>
    <message>
        <source>%1 is waiting for you</source>
        <translation>%1 te está esperando</translation>
    </message>
    <message>
        <source>Writing a response…</source>
        <translation>Escribiendo una respuesta…</translation>
    </message>
    <message>
        <source>Working on it…</source>
        <translation>Trabajando en ello…</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Respuesta lista</translation>
    </message>
    <message>
        <source>Answer in %1</source>
        <translation>Responder en %1</translation>
    </message>
    <message>
        <source>Read the answer</source>
        <translation>Leer la respuesta</translation>
    </message>
    <message>
        <source>Open chat</source>
        <translation>Abrir chat</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>Ask ChatGPT</source>
        <translation>Pregunta a ChatGPT</translation>
    </message>
    <message>
        <source>Send as New Chat</source>
        <translation>Enviar como chat nuevo</translation>
    </message>
</context>
<context>
    <name>morvick::MinimizeSettingsSection</name>
    <message>
        <source>Minimize windows into their Dock tile</source>
        <translation>Minimizar las ventanas en su icono del Dock</translation>
    </message>
    <message>
        <source>A window you minimize flies into its application&apos;s tile, however you minimize it.</source>
        <translation>Una ventana que minimizas vuela al icono de su aplicación, la minimices como la minimices.</translation>
    </message>
</context>
<context>
    <name>morvick::AppearanceSettingsPage</name>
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
        <source>Display %1</source>
        <translation>Pantalla %1</translation>
    </message>
    <message>
        <source>Uses the desktop&apos;s own colors and follows its accessibility settings.</source>
        <translation>Usa los colores del propio escritorio y sigue sus ajustes de accesibilidad.</translation>
    </message>
    <message>
        <source>Applies to the Dock, widgets and their panels.</source>
        <translation>Se aplica al Dock, los widgets y sus paneles.</translation>
    </message>
    <message>
        <source>Default position</source>
        <translation>Posición predeterminada</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Icon size</source>
        <translation>Tamaño de los iconos</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliación</translation>
    </message>
    <message>
        <source>Icons and widgets grow as the pointer passes over them.</source>
        <translation>Los iconos y widgets crecen cuando el puntero pasa sobre ellos.</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Nivel de ampliación</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Estilo del Dock</translation>
    </message>
    <message>
        <source>Desktop</source>
        <comment>Dock style that follows the desktop</comment>
        <translation>Escritorio</translation>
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
        <translation>Color del Dock</translation>
    </message>
    <message>
        <source>Highlights in widgets and cards. Settings and the tray icon use Morvick colors.</source>
        <translation>Resaltados en widgets y tarjetas. Los ajustes y el icono de la bandeja usan los colores de Morvick.</translation>
    </message>
    <message>
        <source>Desktop accent</source>
        <translation>Acento del escritorio</translation>
    </message>
    <message>
        <source>Custom color</source>
        <translation>Color personalizado</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <translation>Posición en la pantalla</translation>
    </message>
    <message>
        <source>Its own position, or the default.</source>
        <translation>Su propia posición, o la predeterminada.</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Usar predeterminada</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <translation>Margen de la pantalla</translation>
    </message>
    <message>
        <source>Distance between the Dock and the edge of the screen.</source>
        <translation>Distancia entre el Dock y el borde de la pantalla.</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Pantallas</translation>
    </message>
    <message>
        <source>Show Morvick on %1</source>
        <comment>Display toggle</comment>
        <translation>Mostrar Morvick en %1</translation>
    </message>
    <message>
        <source>Morvick leaves the displays you turn off, and reserves no space there.</source>
        <translation>Morvick deja las pantallas que desactives y no reserva espacio en ellas.</translation>
    </message>
</context>
<context>
    <name>morvick::BehaviorSettingsPage</name>
    <message>
        <source>Like a desktop panel: maximized and tiled windows stop at Morvick. Full-screen windows are unaffected.</source>
        <translation>Como un panel del escritorio: las ventanas maximizadas y en mosaico se detienen en Morvick. Las ventanas a pantalla completa no se ven afectadas.</translation>
    </message>
    <message>
        <source>The Dock hides while the window in front touches it, and in full screen. It returns when the pointer reaches the edge.</source>
        <translation>El Dock se oculta mientras la ventana de delante lo toca y a pantalla completa. Vuelve cuando el puntero llega al borde.</translation>
    </message>
    <message>
        <source>Windows can go under the Dock.</source>
        <translation>Las ventanas pueden quedar bajo el Dock.</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <translation>Ocultar y mostrar el Dock automáticamente</translation>
    </message>
    <message>
        <source>The Dock slides away and returns when the pointer reaches the screen edge.</source>
        <translation>El Dock se desliza fuera y vuelve cuando el puntero llega al borde de la pantalla.</translation>
    </message>
    <message>
        <source>Show indicators for open applications</source>
        <translation>Mostrar indicadores de las aplicaciones abiertas</translation>
    </message>
    <message>
        <source>A dot under each app that is running.</source>
        <translation>Un punto bajo cada app en ejecución.</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <translation>Mostrar vistas previas de ventanas</translation>
    </message>
    <message>
        <source>Resting the pointer on an open app shows its windows on this desktop; click one to bring it forward. Morvick captures them only while the preview is open.</source>
        <translation>Dejar el puntero sobre una app abierta muestra sus ventanas en este escritorio; haz clic en una para traerla al frente. Morvick solo las captura mientras la vista previa está abierta.</translation>
    </message>
    <message>
        <source>Screen recording needed</source>
        <translation>Se necesita grabación de pantalla</translation>
    </message>
    <message>
        <source>Allow Morvick to record the screen in Settings → Privacy.</source>
        <translation>Permite que Morvick grabe la pantalla en Configuración → Privacidad.</translation>
    </message>
    <message>
        <source>Allow window previews</source>
        <translation>Permitir vistas previas</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <translation>Dock del escritorio</translation>
    </message>
    <message>
        <source>Show the desktop&apos;s own dock alongside Morvick</source>
        <translation>Mostrar el dock del escritorio junto a Morvick</translation>
    </message>
    <message>
        <source>Restore the desktop&apos;s dock when quitting</source>
        <translation>Restaurar el dock del escritorio al salir</translation>
    </message>
    <message>
        <source>Turn off to keep the desktop&apos;s dock hiding after quitting. It can still appear at the screen edge.</source>
        <translation>Desactívalo para que el dock del escritorio siga oculto al salir. Aún puede aparecer en el borde de la pantalla.</translation>
    </message>
    <message>
        <source>Desktop settings</source>
        <translation>Ajustes del escritorio</translation>
    </message>
    <message>
        <source>Window minimizing effects are managed by the desktop. These settings apply to Morvick only.</source>
        <translation>Los efectos al minimizar ventanas los gestiona el escritorio. Estos ajustes solo se aplican a Morvick.</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Abrir…</translation>
    </message>
    <message>
        <source>Window Management</source>
        <translation>Gestión de ventanas</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <translation>Cuando una ventana llega al Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <translation>Reservar espacio</translation>
    </message>
    <message>
        <source>Hide the Dock</source>
        <translation>Ocultar el Dock</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>No hacer nada</translation>
    </message>
    <message>
        <source>Paused while the Dock automatically hides.</source>
        <translation>En pausa mientras el Dock se oculta automáticamente.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>Se necesita accesibilidad</translation>
    </message>
    <message>
        <source>Allow Morvick to move windows in Settings → Accessibility.</source>
        <translation>Permite que Morvick mueva ventanas en Configuración → Accesibilidad.</translation>
    </message>
    <message>
        <source>Allow window management</source>
        <translation>Permitir gestión de ventanas</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <translation>Apps que Morvick nunca redimensiona</translation>
    </message>
    <message>
        <source>For apps that undo the adjustment. Their windows can still go under the Dock.</source>
        <translation>Para apps que deshacen el ajuste. Sus ventanas aún pueden quedar bajo el Dock.</translation>
    </message>
    <message>
        <source>Add App…</source>
        <translation>Añadir app…</translation>
    </message>
    <message>
        <source>Enable animations</source>
        <translation>Activar animaciones</translation>
    </message>
    <message>
        <source>Disabling animations keeps magnification instant. Reduced motion is always respected.</source>
        <translation>Desactivar las animaciones mantiene la ampliación instantánea. Siempre se respeta la reducción de movimiento.</translation>
    </message>
    <message>
        <source>Animate opening applications</source>
        <translation>Animar la apertura de aplicaciones</translation>
    </message>
    <message>
        <source>An app&apos;s icon bounces while it opens.</source>
        <translation>El icono de una app rebota mientras se abre.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Aplicaciones (*.desktop)</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animaciones</translation>
    </message>
</context>
<context>
    <name>XcodeViews</name>
    <message>
        <source>Select Target</source>
        <translation>Seleccionar destino</translation>
    </message>
    <message>
        <source>Connect Xcode</source>
        <translation>Conectar Xcode</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Proyecto</translation>
    </message>
    <message>
        <source>Follow Xcode&apos;s active project</source>
        <translation>Seguir el proyecto activo de Xcode</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Esquema</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Build succeeded</source>
        <translation>Compilación correcta</translation>
    </message>
    <message>
        <source>Build failed</source>
        <translation>La compilación falló</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Mostrar controles</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Developer Actions</source>
        <translation>Acciones de desarrollo</translation>
    </message>
    <message>
        <source>Uses the active project, scheme and destination in Xcode.</source>
        <translation>Usa el proyecto, el esquema y el destino activos en Xcode.</translation>
    </message>
    <message>
        <source>Uses the project chosen above, with its active scheme and destination.</source>
        <translation>Usa el proyecto elegido arriba, con su esquema y destino activos.</translation>
    </message>
</context>
<context>
    <name>QuickNote</name>
    <message>
        <source>Quick Note</source>
        <translation>Nota rápida</translation>
    </message>
    <message>
        <source>Continue in Notes</source>
        <translation>Continuar en Notas</translation>
    </message>
    <message>
        <source>Save in Morvick&apos;s Notes</source>
        <translation>Guardar en las notas de Morvick</translation>
    </message>
    <message>
        <source>Morvick&apos;s notes file could not be read, so the note was not added.</source>
        <translation>No se pudo leer el archivo de notas de Morvick, así que la nota no se añadió.</translation>
    </message>
    <message>
        <source>The note could not be saved in Morvick&apos;s notes file.</source>
        <translation>No se pudo guardar la nota en el archivo de notas de Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::DraftApplicationCard</name>
    <message>
        <source>Quick Note</source>
        <translation>Nota rápida</translation>
    </message>
    <message>
        <source>Capture an idea. The first line becomes the title.</source>
        <translation>Apunta una idea. La primera línea será el título.</translation>
    </message>
    <message>
        <source>Notes are kept in Morvick&apos;s own notes file.</source>
        <translation>Las notas se guardan en el archivo de notas propio de Morvick.</translation>
    </message>
    <message>
        <source>Note saved</source>
        <comment>Draft saved</comment>
        <translation>Nota guardada</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Guardando…</translation>
    </message>
    <message>
        <source>Save Note</source>
        <translation>Guardar nota</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeAppShowcase</name>
    <message>
        <source>Pick an app</source>
        <translation>Elige una app</translation>
    </message>
    <message>
        <source>Preview %1</source>
        <comment>Welcome app preview</comment>
        <translation>Vista previa de %1</translation>
    </message>
    <message>
        <source>More apps</source>
        <translation>Más apps</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Show app icon</source>
        <translation>Mostrar icono de la app</translation>
    </message>
    <message>
        <source>Show widget</source>
        <translation>Mostrar widget</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomePermissionCard</name>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeProgress</name>
    <message>
        <source>Step %1 of %2</source>
        <comment>Welcome progress</comment>
        <translation>Paso %1 de %2</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomePreviewDock</name>
    <message>
        <source>App icon</source>
        <translation>Icono de la app</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomeConnectionList</name>
    <message>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>No instalada</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Revisar acceso</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Abrir y activar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Conexiones de apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Mostrar apps no instaladas</translation>
    </message>
</context>
<context>
    <name>morvick::JWMusicVideoSection</name>
    <message>
        <source>Playback position</source>
        <translation>Posición de reproducción</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aleatorio</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Search music videos</source>
        <translation>Buscar videos musicales</translation>
    </message>
    <message>
        <source>No music videos match your search.</source>
        <translation>Ningún video musical coincide con su búsqueda.</translation>
    </message>
    <message>
        <source>Loading music videos…</source>
        <translation>Cargando videos musicales…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
</context>
<context>
    <name>MeetingService</name>
    <message>
        <source>Muted</source>
        <comment>Microphone state</comment>
        <translation>Silenciado</translation>
    </message>
    <message>
        <source>Mic on</source>
        <comment>Meeting widget</comment>
        <translation>Micrófono activado</translation>
    </message>
    <message>
        <source>Muted (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Silenciado (estimado)</translation>
    </message>
    <message>
        <source>Mic on (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Micrófono activado (estimado)</translation>
    </message>
    <message>
        <source>Allow Morvick in Accessibility to control the microphone in %1.</source>
        <comment>Meeting widget</comment>
        <translation>Permite Morvick en Accesibilidad para controlar el micrófono en %1.</translation>
    </message>
    <message>
        <source>Zoom's microphone control was not found. Is a meeting open?</source>
        <comment>Meeting widget</comment>
        <translation>No se encontró el control del micrófono de Zoom. ¿Hay una reunión abierta?</translation>
    </message>
</context>
<context>
    <name>MeetingControls</name>
    <message>
        <source>Mute or unmute</source>
        <translation>Silenciar o reactivar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Reactivar audio</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Muted</source>
        <comment>Microphone state</comment>
        <translation>Silenciado</translation>
    </message>
    <message>
        <source>On</source>
        <comment>Microphone state</comment>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Mutes or unmutes the call</source>
        <translation>Silencia o reactiva la llamada</translation>
    </message>
    <message>
        <source>Just started</source>
        <comment>Meeting duration</comment>
        <translation>Acaba de empezar</translation>
    </message>
    <message>
        <source>New messages</source>
        <comment>Meeting widget</comment>
        <translation>Mensajes nuevos</translation>
    </message>
    <message>
        <source>1 new message</source>
        <comment>Meeting widget</comment>
        <translation>1 mensaje nuevo</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <comment>Meeting widget</comment>
        <translation>%1 mensajes nuevos</translation>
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
        <translation>%1 h y %2 min</translation>
    </message>
</context>
<context>
    <name>MeetingTile</name>
    <message>
        <source>Join</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>En una llamada</translation>
    </message>
    <message>
        <source>No meeting</source>
        <translation>Sin reunión</translation>
    </message>
    <message>
        <source>No upcoming meetings</source>
        <translation>No hay reuniones próximas</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Evento sin título</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>quedan %1 min</translation>
    </message>
    <message>
        <source>Join on %1</source>
        <comment>Join a meeting</comment>
        <translation>Unirse en %1</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Meeting</source>
        <translation>Reunión</translation>
    </message>
    <message>
        <source>The microphone uses Zoom's Meeting menu, so Morvick needs Accessibility.</source>
        <translation>El micrófono usa el menú Reunión de Zoom, así que Morvick necesita Accesibilidad.</translation>
    </message>
    <message>
        <source>The microphone brings Zoom forward and uses its Alt+A shortcut.</source>
        <translation>El micrófono trae Zoom al frente y usa su atajo Alt+A.</translation>
    </message>
    <message>
        <source>Morvick sees when Teams opens or closes the microphone, as it does when muting.</source>
        <translation>Morvick ve cuándo Teams abre o cierra el micrófono, como hace al silenciar.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its ⌘⇧M shortcut.</source>
        <translation>El micrófono trae Teams al frente y usa su atajo ⌘⇧M.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its Ctrl+Shift+M shortcut.</source>
        <translation>El micrófono trae Teams al frente y usa su atajo Ctrl+Shift+M.</translation>
    </message>
    <message>
        <source>Morvick can’t see whether Teams is muted.</source>
        <translation>Morvick no puede ver si Teams está silenciado.</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>En una llamada</translation>
    </message>
    <message>
        <source>No meeting right now</source>
        <translation>Ninguna reunión ahora</translation>
    </message>
    <message>
        <source>Join a call in %1 and its controls show up here.</source>
        <translation>Únete a una llamada en %1 y sus controles aparecerán aquí.</translation>
    </message>
    <message>
        <source>Show Meeting</source>
        <translation>Mostrar reunión</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
</context>
<context>
    <name>morvick::AboutSettingsPage</name>
    <message>
        <source>Version %1 (%2)</source>
        <comment>About version</comment>
        <translation>Versión %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>About version</comment>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>A place for everything you open.</source>
        <translation>Un lugar para todo lo que abres.</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Recursos</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Contactar con soporte</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <translation>Actualizaciones de software</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
</context>
<context>
    <name>morvick::ApplicationsSettingsPage</name>
    <message>
        <source>Remove from Dock</source>
        <translation>Quitar del Dock</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <translation>Añadir aplicaciones…</translation>
    </message>
    <message>
        <source>Applications (*.desktop *.app)</source>
        <translation>Aplicaciones (*.desktop *.app)</translation>
    </message>
    <message>
        <source>Add folder…</source>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>Add file…</source>
        <translation>Añadir archivo…</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <translation>Mostrar aplicaciones abiertas</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them, like the macOS Dock.</source>
        <translation>Las apps que abres aparecen en el Dock hasta que las cierras, como en el Dock de macOS.</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them.</source>
        <translation>Las apps que abres aparecen en el Dock hasta que las cierras.</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <translation>Mostrar apps recientes</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock, like the macOS Dock.</source>
        <translation>Las tres últimas apps que cerraste se quedan al final del Dock, como en el Dock de macOS.</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock.</source>
        <translation>Las tres últimas apps que cerraste se quedan al final del Dock.</translation>
    </message>
    <message>
        <source>Add apps</source>
        <translation>Añadir apps</translation>
    </message>
    <message>
        <source>Or drag an app to the Dock to pin it. Right-click an app to organize it.</source>
        <translation>O arrastra una app al Dock para fijarla. Haz clic derecho en una app para organizarla.</translation>
    </message>
    <message>
        <source>Add Clock</source>
        <translation>Añadir Reloj</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <translation>Aplicaciones fijadas</translation>
    </message>
    <message>
        <source>Drag icons in the Dock to change their order.</source>
        <translation>Arrastra los iconos en el Dock para cambiar su orden.</translation>
    </message>
    <message>
        <source>No pinned apps yet. Drag an app to the Dock to keep it there.</source>
        <translation>Aún no hay apps fijadas. Arrastra una app al Dock para mantenerla ahí.</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <translation>Carpetas y archivos</translation>
    </message>
    <message>
        <source>They sit after the separator, on the Trash side.</source>
        <translation>Se colocan tras el separador, del lado de la Papelera.</translation>
    </message>
    <message>
        <source>App folders</source>
        <translation>Carpetas de apps</translation>
    </message>
    <message>
        <source>A folder of apps sits beside your folders in the Dock. Click it to fan its apps out; drop an app on it to add the app.</source>
        <translation>Una carpeta de apps se coloca junto a tus carpetas en el Dock. Haz clic en ella para desplegar sus apps; suelta una app sobre ella para añadirla.</translation>
    </message>
    <message>
        <source>New App Folder</source>
        <translation>Nueva carpeta de apps</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nombre de la carpeta</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Eliminar carpeta</translation>
    </message>
    <message>
        <source>Remove this folder?</source>
        <translation>¿Eliminar esta carpeta?</translation>
    </message>
    <message>
        <source>Its apps stay on your Mac and leave the Dock with the folder.</source>
        <translation>Sus apps siguen en tu Mac y salen del Dock con la carpeta.</translation>
    </message>
    <message>
        <source>Its apps stay installed and leave the Dock with the folder.</source>
        <translation>Sus apps siguen instaladas y salen del Dock con la carpeta.</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conservar</translation>
    </message>
    <message>
        <source>No apps in this folder yet.</source>
        <translation>Aún no hay apps en esta carpeta.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Remove from Folder</source>
        <translation>Quitar de la carpeta</translation>
    </message>
    <message>
        <source>Add Apps…</source>
        <translation>Añadir apps…</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardSettingsPage</name>
    <message>
        <source>Clear unpinned history?</source>
        <translation>¿Borrar el historial no fijado?</translation>
    </message>
    <message>
        <source>Pinned items stay. This can't be undone.</source>
        <translation>Los elementos fijados se quedan. Esto no se puede deshacer.</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Borrar el historial no fijado</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Pausar la captura</translation>
    </message>
    <message>
        <source>Copied text, files and images are saved to Clipboard History unless capture is paused.</source>
        <translation>Los textos, archivos e imágenes copiados se guardan en el Historial del portapapeles, salvo que la captura esté en pausa.</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Pegado</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <translation>Pegar en otras apps</translation>
    </message>
    <message>
        <source>Pasting in the previous app requires Accessibility access.</source>
        <translation>Pegar en la app anterior requiere acceso de Accesibilidad.</translation>
    </message>
    <message>
        <source>Pasting in the previous app needs Morvick to send it the paste keys.</source>
        <translation>Para pegar en la app anterior, Morvick necesita enviarle las teclas de pegar.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Allow Access…</source>
        <translation>Permitir acceso…</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <translation>Privacidad y almacenamiento</translation>
    </message>
    <message>
        <source>Storage limits</source>
        <translation>Límites de almacenamiento</translation>
    </message>
    <message>
        <source>Up to 200 items, 24 MB total and 20 pinned items.</source>
        <translation>Hasta 200 elementos, 24 MB en total y 20 elementos fijados.</translation>
    </message>
    <message>
        <source>Removes every item that isn't pinned. Pinned items stay.</source>
        <translation>Elimina todos los elementos que no están fijados. Los fijados se quedan.</translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation>Borrar…</translation>
    </message>
    <message>
        <source>Stays on this Mac</source>
        <translation>Se queda en este Mac</translation>
    </message>
    <message>
        <source>Stays on this computer</source>
        <translation>Se queda en este ordenador</translation>
    </message>
    <message>
        <source>History stays on this Mac, encrypted with a key stored in Keychain.</source>
        <translation>El historial se queda en este Mac, cifrado con una clave guardada en el Llavero.</translation>
    </message>
    <message>
        <source>History stays on this computer, encrypted with a key kept in your keyring (the Secret Service).</source>
        <translation>El historial se queda en este ordenador, cifrado con una clave guardada en tu anillo de claves (el Secret Service).</translation>
    </message>
    <message>
        <source>Kept in memory for now</source>
        <translation>Guardado en memoria por ahora</translation>
    </message>
    <message>
        <source>No keyring answers yet, so the history is kept in memory and written to disk as soon as one does.</source>
        <translation>Aún no responde ningún llavero, así que el historial se guarda en memoria y se escribe en el disco en cuanto uno responda.</translation>
    </message>
    <message>
        <source>Kept in memory only</source>
        <translation>Guardado solo en memoria</translation>
    </message>
    <message>
        <source>No keyring could keep the key, so the history is never written to disk and is gone when Morvick quits.</source>
        <translation>Ningún anillo de claves pudo guardar la clave, así que el historial nunca se escribe en el disco y desaparece al salir de Morvick.</translation>
    </message>
    <message>
        <source>The saved history could not be opened, so it is left untouched and new copies are gone when Morvick quits.</source>
        <translation>No se pudo abrir el historial guardado; se deja intacto y las nuevas copias se pierden al salir de Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationPermissionsView</name>
    <message>
        <source>Mac access</source>
        <translation>Acceso al Mac</translation>
    </message>
    <message>
        <source>Desktop access</source>
        <translation>Acceso al escritorio</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Window controls, notification badges, ChatGPT and Calculator.</source>
        <translation>Controles de ventanas, globos de notificación, ChatGPT y Calculadora.</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Grabación de pantalla</translation>
    </message>
    <message>
        <source>Optional. Used for window previews and the Minimize Into Morvick animation.</source>
        <translation>Opcional. Se usa para las previsualizaciones de ventanas y la animación Minimizar en Morvick.</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Acceso total al disco</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly, as the native Dock does.</source>
        <translation>Opcional. Muestra al instante cómo se llena y se vacía la Papelera, como el Dock nativo.</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly.</source>
        <translation>Opcional. Muestra al instante cómo se llena y se vacía la Papelera.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Conexiones con apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Mostrar apps no instaladas</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>No instalada</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Revisar acceso</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Abrir y activar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
</context>
<context>
    <name>morvick::NoticesSettingsPage</name>
    <message>
        <source>Show notices above the Dock</source>
        <translation>Mostrar avisos sobre el Dock</translation>
    </message>
    <message>
        <source>Short notices appear above the Dock on the display where something changed, then disappear on their own.</source>
        <translation>Avisos breves aparecen sobre el Dock en la pantalla donde algo cambió y luego desaparecen solos.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>Se necesita Accesibilidad</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick through Accessibility. Until then, macOS shows its own notices.</source>
        <translation>Las teclas de volumen y brillo y el Bloq Mayús llegan a Morvick mediante Accesibilidad. Hasta entonces, macOS muestra sus propios avisos.</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick only with this permission. Until then, the desktop shows its own notices.</source>
        <translation>Las teclas de volumen y brillo y el Bloq Mayús solo llegan a Morvick con este permiso. Hasta entonces, el escritorio muestra sus propios avisos.</translation>
    </message>
    <message>
        <source>Allow in Accessibility</source>
        <translation>Permitir en Accesibilidad</translation>
    </message>
    <message>
        <source>Requires a Mac with Apple silicon.</source>
        <translation>Requiere un Mac con Apple silicon.</translation>
    </message>
    <message>
        <source>Needs access to the displays' I2C buses (the i2c-dev module and the i2c group).</source>
        <translation>Requiere acceso a los buses I2C de las pantallas (el módulo i2c-dev y el grupo i2c).</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound. Morvick's notice replaces the one from macOS.</source>
        <translation>Cuando las teclas de volumen cambian el volumen o silencian el sonido. El aviso de Morvick sustituye al de macOS.</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound.</source>
        <translation>Cuando las teclas de volumen cambian el volumen o silencian el sonido.</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <translation>Controlar el volumen de las pantallas externas</translation>
    </message>
    <message>
        <source>When a display connected over HDMI or DisplayPort plays the sound, Morvick sets its speakers' volume over DDC.</source>
        <translation>Cuando una pantalla conectada por HDMI o DisplayPort reproduce el sonido, Morvick ajusta el volumen de sus altavoces por DDC.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>When headphones, keyboards and other devices connect, disconnect or become the sound output, with their battery.</source>
        <translation>Cuando auriculares, teclados y otros dispositivos se conectan, se desconectan o pasan a ser la salida de sonido, con su batería.</translation>
    </message>
    <message>
        <source>Display &amp; keyboard</source>
        <translation>Pantalla y teclado</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <translation>Brillo de la pantalla</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys. Morvick's notice replaces the one from macOS; automatic brightness never shows it.</source>
        <translation>Cuando cambias el brillo de una pantalla con las teclas. El aviso de Morvick sustituye al de macOS; el brillo automático nunca lo muestra.</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys; automatic brightness never shows it.</source>
        <translation>Cuando cambias el brillo de una pantalla con las teclas; el brillo automático nunca lo muestra.</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <translation>Controlar el brillo de las pantallas externas</translation>
    </message>
    <message>
        <source>For displays macOS can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>En las pantallas que macOS no puede atenuar, las teclas de brillo ajustan por DDC la pantalla bajo el puntero.</translation>
    </message>
    <message>
        <source>For displays the desktop can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>En las pantallas que el escritorio no puede atenuar, las teclas de brillo ajustan por DDC la pantalla bajo el puntero.</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Bloq Mayús</translation>
    </message>
    <message>
        <source>When Caps Lock turns on or off.</source>
        <translation>Cuando el Bloq Mayús se activa o se desactiva.</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Fuente de entrada</translation>
    </message>
    <message>
        <source>When you switch the keyboard's language or layout.</source>
        <translation>Cuando cambias el idioma o la distribución del teclado.</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Reloj</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
    <message>
        <source>When a Clock timer or a Pomodoro session ends.</source>
        <translation>Cuando termina un temporizador del Reloj o una sesión Pomodoro.</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Low battery</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>When your Mac, or connected AirPods, mice and keyboards, run low on battery.</source>
        <translation>Cuando tu Mac, o los AirPods, ratones y teclados conectados, se quedan con poca batería.</translation>
    </message>
    <message>
        <source>When this computer, or connected headphones, mice and keyboards, run low on battery.</source>
        <translation>Cuando este ordenador, o los auriculares, ratones y teclados conectados, se quedan con poca batería.</translation>
    </message>
    <message>
        <source>Warn at</source>
        <translation>Avisar al</translation>
    </message>
    <message>
        <source>And once more at 5%.</source>
        <translation>Y una vez más al 5 %.</translation>
    </message>
</context>
<context>
    <name>morvick::WidgetsSettingsPage</name>
    <message>
        <source>Off</source>
        <comment>Calendar countdown</comment>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <comment>Calendar countdown</comment>
        <translation>1 hora antes</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <comment>Calendar countdown</comment>
        <translation>%1 minutos antes</translation>
    </message>
    <message>
        <source>Live Widgets</source>
        <translation>Widgets en vivo</translation>
    </message>
    <message>
        <source>Switch an app to its widget</source>
        <translation>Cambiar una app por su widget</translation>
    </message>
    <message>
        <source>Option-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Haz Opción-clic en una app del Dock para recorrer sus widgets y su icono.</translation>
    </message>
    <message>
        <source>Shift-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Haz Mayús-clic en una app del Dock para recorrer sus widgets y su icono.</translation>
    </message>
    <message>
        <source>Open a widget's card</source>
        <translation>Abrir la tarjeta de un widget</translation>
    </message>
    <message>
        <source>Click anywhere on a widget to open its card. Its controls remain usable.</source>
        <translation>Haz clic en cualquier punto de un widget para abrir su tarjeta. Sus controles siguen disponibles.</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <translation>Abrir tarjetas al pasar el puntero</translation>
    </message>
    <message>
        <source>Rest the pointer on a widget to open its card; it closes when the pointer leaves the widget and the card. Clicking still opens it, and a card you click into stays open.</source>
        <translation>Deja el puntero sobre un widget para abrir su tarjeta; se cierra cuando el puntero sale del widget y de la tarjeta. Hacer clic también la abre, y una tarjeta en la que haces clic se queda abierta.</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <translation>Widgets de música</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <translation>Progreso de la reproducción</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Apple Music, JW Library and other players. Apart from the Dock color.</source>
        <translation>Detrás de cada widget de música: Spotify, Apple Music, JW Library y otros reproductores. Aparte del color del Dock.</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Rhythmbox and other players. Apart from the Dock color.</source>
        <translation>Detrás de cada widget de música: Spotify, Rhythmbox y otros reproductores. Aparte del color del Dock.</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <translation>Color dominante de la portada</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <translation>Color de acento del Dock</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>No Color</source>
        <translation>Sin color</translation>
    </message>
    <message>
        <source>Add a supported app to your Dock to configure its widget.</source>
        <translation>Añade una app compatible al Dock para configurar su widget.</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Icono (predeterminado)</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Mantener el widget activo con la app cerrada</translation>
    </message>
    <message>
        <source>Otherwise the widget turns back into the app's icon when you quit it.</source>
        <translation>Si no, el widget vuelve a ser el icono de la app cuando la cierras.</translation>
    </message>
    <message>
        <source>Quick settings</source>
        <translation>Ajustes rápidos</translation>
    </message>
    <message>
        <source>Choose one to three controls for the Dock.</source>
        <translation>Elige de uno a tres controles para el Dock.</translation>
    </message>
    <message>
        <source>Countdown before events</source>
        <translation>Cuenta atrás antes de los eventos</translation>
    </message>
    <message>
        <source>The Calendar widget counts the minutes down and fills with the event's color as it nears, with Join for video calls.</source>
        <translation>El widget del Calendario cuenta los minutos y se llena con el color del evento a medida que se acerca, con Unirse para las videollamadas.</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Ocultar eventos de todo el día</translation>
    </message>
    <message>
        <source>Birthdays, holidays and other all-day events stay out of the widget and its card.</source>
        <translation>Cumpleaños, festivos y otros eventos de todo el día quedan fuera del widget y de su tarjeta.</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Mostrar calendarios</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Conecta tus calendarios para ver los eventos aquí.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configuración</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Conectar Calendario</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Elegir carpetas</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Eliminar carpeta</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>No calendar service runs on this desktop.</source>
        <translation>No hay ningún servicio de calendario en este escritorio.</translation>
    </message>
</context>
<context>
    <name>morvick::TraySettingsSection</name>
    <message>
        <source>Show Morvick in the menu bar</source>
        <translation>Mostrar Morvick en la barra de menús</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <translation>Mostrar Morvick en la bandeja</translation>
    </message>
    <message>
        <source>Quick access to the Dock's position, style and Settings.</source>
        <translation>Acceso rápido a la posición, el estilo y los Ajustes del Dock.</translation>
    </message>
</context>
<context>
    <name>DockCardProgress</name>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationsSettingsPage</name>
    <message>
        <source>Coming soon</source>
        <translation>Próximamente</translation>
    </message>
    <message>
        <source>Coming Soon</source>
        <translation>Próximamente</translation>
    </message>
    <message>
        <source>Minimize Into Morvick</source>
        <translation>Minimizar en Morvick</translation>
    </message>
    <message>
        <source>Animates the yellow button and Command-M into the app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anima el botón amarillo y Comando-M hacia el icono de la app. Requiere Accesibilidad y Grabación de pantalla.</translation>
    </message>
    <message>
        <source>Animates minimizing a window into its app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anima la minimización de una ventana hacia el icono de su app. Requiere Accesibilidad y Grabación de pantalla.</translation>
    </message>
</context>
<context>
    <name>MediaArtwork</name>
    <message>
        <source>The artwork download was cut short.</source>
        <translation>La descarga de la carátula se interrumpió.</translation>
    </message>
</context>
<context>
    <name>morvick::FinderFolderEditor</name>
    <message>
        <source>Add Folder…</source>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>Up to %1 folders.</source>
        <translation>Hasta %1 carpetas.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Eliminar carpeta</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
</context>
</TS>
