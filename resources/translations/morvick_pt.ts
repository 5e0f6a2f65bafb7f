<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>Action</name>
    <message>
        <source>Build</source>
        <translation>Compilar</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Arquivar</translation>
    </message>
    <message>
        <source>Open Archives</source>
        <translation>Abrir arquivos</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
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
        <translation>Parar</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>New Chat</source>
        <translation>Novo chat</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir aba fechada</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nova janela privada</translation>
    </message>
</context>
<context>
    <name>App action error</name>
    <message>
        <source>Allow Accessibility access to use app actions.</source>
        <translation>Permita o acesso de Acessibilidade para usar as ações de apps.</translation>
    </message>
    <message>
        <source>Could not activate the app. Try again.</source>
        <translation>Não foi possível ativar o app. Tente novamente.</translation>
    </message>
    <message>
        <source>The app could not perform this action.</source>
        <translation>O app não conseguiu realizar esta ação.</translation>
    </message>
    <message>
        <source>The Archives section is unavailable in Xcode.</source>
        <translation>A seção Arquivos não está disponível no Xcode.</translation>
    </message>
    <message>
        <source>The app menu is unavailable.</source>
        <translation>O menu do app não está disponível.</translation>
    </message>
    <message>
        <source>This action is unavailable in the current app window.</source>
        <translation>Esta ação não está disponível na janela atual do app.</translation>
    </message>
    <message>
        <source>This action is disabled in the current app window.</source>
        <translation>Esta ação está desativada na janela atual do app.</translation>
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
    <message>
        <source>Same as the system</source>
        <comment>Language</comment>
        <translation>Igual ao sistema</translation>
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
    <name>AutomationService</name>
    <message>
        <source>The operation couldn’t be completed. This feature is not supported.</source>
        <translation>Não foi possível concluir a operação. Este recurso não é compatível.</translation>
    </message>
    <message>
        <source>The script could not be loaded.</source>
        <translation>Não foi possível carregar o script.</translation>
    </message>
    <message>
        <source>Allow Automation access to connect Xcode.</source>
        <translation>Permita o acesso de Automação para conectar o Xcode.</translation>
    </message>
</context>
<context>
    <name>Bluetooth</name>
    <message>
        <source>Bluetooth could not be switched. Try again.</source>
        <translation>Não foi possível ligar ou desligar o Bluetooth. Tente novamente.</translation>
    </message>
</context>
<context>
    <name>BrowserTab</name>
    <message>
        <source>The browser is closed.</source>
        <translation>O navegador está fechado.</translation>
    </message>
    <message>
        <source>Tab closed. Refresh and try again.</source>
        <translation>A aba foi fechada. Atualize e tente novamente.</translation>
    </message>
    <message>
        <source>Tab changed. Refresh and try again.</source>
        <translation>A aba mudou. Atualize e tente novamente.</translation>
    </message>
    <message>
        <source>This tab is no longer open.</source>
        <translation>Esta aba já não está aberta.</translation>
    </message>
    <message>
        <source>The browser could not select this tab.</source>
        <translation>O navegador não conseguiu selecionar esta aba.</translation>
    </message>
    <message>
        <source>Enable this browser in Integrations to read its tabs.</source>
        <translation>Ative este navegador em Integrações para ler os seus separadores.</translation>
    </message>
</context>
<context>
    <name>BrowserTile</name>
    <message>
        <source>New Tab</source>
        <translation>Nova aba</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir aba fechada</translation>
    </message>
    <message>
        <source>Search Tabs</source>
        <translation>Pesquisar abas</translation>
    </message>
    <message>
        <source>Play or Pause Page Media</source>
        <translation>Reproduzir ou pausar a mídia da página</translation>
    </message>
    <message numerus="yes">
        <source>%n tabs</source>
        <extracomment>Browser tabs</extracomment>
        <translation>
            <numerusform>%n aba</numerusform>
            <numerusform>%n abas</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading…</source>
        <extracomment>Chrome download</extracomment>
        <translation>Transferindo…</translation>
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
        <translation>Pressione Return para calcular na Calculadora.</translation>
    </message>
</context>
<context>
    <name>LinuxProgramInstallation</name>
    <message>
        <source>Could not install the update: %1</source>
        <translation>Não foi possível instalar a atualização: %1</translation>
    </message>
    <message>
        <source>Could not make room for the update: %1</source>
        <translation>Não foi possível preparar espaço para a atualização: %1</translation>
    </message>
    <message>
        <source>The updated program could not be found.</source>
        <translation>O programa atualizado não foi encontrado.</translation>
    </message>
    <message>
        <source>Morvick could not be started again.</source>
        <translation>Não foi possível reiniciar o Morvick.</translation>
    </message>
</context>
<context>
    <name>morvick::MorvickUpdateModel</name>
    <message>
        <source>Checking for updates…</source>
        <translation>A procurar atualizações…</translation>
    </message>
    <message>
        <source>A new Morvick is available</source>
        <translation>Está disponível um novo Morvick</translation>
    </message>
    <message>
        <source>Downloading update…</source>
        <translation>A descarregar a atualização…</translation>
    </message>
    <message>
        <source>Preparing update…</source>
        <translation>A preparar a atualização…</translation>
    </message>
    <message>
        <source>Ready to restart</source>
        <translation>Pronto para reiniciar</translation>
    </message>
    <message>
        <source>Installing update…</source>
        <translation>A instalar a atualização…</translation>
    </message>
    <message>
        <source>Update check complete</source>
        <translation>Verificação de atualizações concluída</translation>
    </message>
    <message>
        <source>Unable to update Morvick</source>
        <translation>Não foi possível atualizar o Morvick</translation>
    </message>
</context>
<context>
    <name>morvick::ReleaseNotesView</name>
    <message>
        <source>New Features</source>
        <translation>Novidades</translation>
    </message>
    <message>
        <source>Improvements</source>
        <translation>Melhorias</translation>
    </message>
    <message>
        <source>Fixes</source>
        <translation>Correções</translation>
    </message>
    <message>
        <source>Other Changes</source>
        <translation>Outras alterações</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Recolhido</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Expandido</translation>
    </message>
    <message>
        <source>Read release notes</source>
        <translation>Ler notas de lançamento</translation>
    </message>
</context>
<context>
    <name>MorvickUpdater</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>As atualizações não estão configuradas nesta versão.</translation>
    </message>
    <message>
        <source>This copy of Morvick was installed by the system&apos;s package manager. Update it with the package manager.</source>
        <translation>Esta cópia do Morvick foi instalada pelo gestor de pacotes do sistema. Atualize-a com o gestor de pacotes.</translation>
    </message>
    <message>
        <source>This copy of Morvick was not installed from a release archive, so it cannot update itself.</source>
        <translation>Esta cópia do Morvick não foi instalada a partir de um arquivo de lançamento, por isso não se pode atualizar sozinha.</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Está atualizado!</translation>
    </message>
    <message>
        <source>Morvick %1 is the newest version available.</source>
        <translation>O Morvick %1 é a versão mais recente disponível.</translation>
    </message>
    <message>
        <source>The update is larger than allowed.</source>
        <translation>A atualização é maior do que o permitido.</translation>
    </message>
    <message>
        <source>The update could not be saved.</source>
        <translation>Não foi possível guardar a atualização.</translation>
    </message>
    <message>
        <source>The update is larger than the feed announced.</source>
        <translation>A atualização é maior do que o anunciado.</translation>
    </message>
    <message>
        <source>The update could not be downloaded: %1</source>
        <translation>Não foi possível descarregar a atualização: %1</translation>
    </message>
    <message>
        <source>The update was not downloaded completely.</source>
        <translation>A atualização não foi descarregada por completo.</translation>
    </message>
    <message>
        <source>The update is not signed with Morvick&apos;s key, so it was not installed.</source>
        <translation>A atualização não está assinada com a chave do Morvick, por isso não foi instalada.</translation>
    </message>
    <message>
        <source>The update holds another version than the one offered, so it was not installed.</source>
        <translation>A atualização contém outra versão diferente da oferecida, por isso não foi instalada.</translation>
    </message>
    <message>
        <source>The update is not newer than this Morvick.</source>
        <translation>A atualização não é mais recente do que este Morvick.</translation>
    </message>
    <message>
        <source>The update archive is damaged.</source>
        <translation>O arquivo da atualização está danificado.</translation>
    </message>
    <message>
        <source>The update server stopped answering.</source>
        <translation>O servidor de atualizações deixou de responder.</translation>
    </message>
    <message>
        <source>The update server sent more than expected.</source>
        <translation>O servidor de atualizações enviou mais do que o esperado.</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Não foi possível contactar o servidor de atualizações: %1</translation>
    </message>
    <message>
        <source>The update archive names a file twice.</source>
        <translation>O arquivo da atualização indica o mesmo ficheiro duas vezes.</translation>
    </message>
    <message>
        <source>The update could not be unpacked.</source>
        <translation>Não foi possível extrair a atualização.</translation>
    </message>
    <message>
        <source>The update archive is larger than allowed.</source>
        <translation>O arquivo da atualização é maior do que o permitido.</translation>
    </message>
    <message>
        <source>The update archive holds a path outside its folder.</source>
        <translation>O arquivo da atualização contém um caminho fora da sua pasta.</translation>
    </message>
    <message>
        <source>The update archive holds a link or a special file.</source>
        <translation>O arquivo da atualização contém uma ligação ou um ficheiro especial.</translation>
    </message>
    <message>
        <source>The update feed could not be read.</source>
        <translation>Não foi possível ler o feed de atualizações.</translation>
    </message>
</context>
<context>
    <name>ShortcutsTile</name>
    <message>
        <source>Click to run</source>
        <translation>Clique para executar</translation>
    </message>
    <message>
        <source>Running…</source>
        <translation>Executando…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Did not finish</source>
        <translation>Não terminou</translation>
    </message>
    <message>
        <source>Run “%1”</source>
        <translation>Executar “%1”</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atalhos</translation>
    </message>
    <message>
        <source>Pin shortcuts to run them here</source>
        <translation>Fixe atalhos para executá-los aqui</translation>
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
        <translation>Expressão</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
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
        <translation>Mude a Calculadora para o modo Científico para usar parênteses.</translation>
    </message>
</context>
<context>
    <name>CalculatorClient</name>
    <message>
        <source>Calculator is paused while the Mac is locked.</source>
        <translation>A Calculadora está em pausa enquanto o Mac está bloqueado.</translation>
    </message>
    <message>
        <source>Allow Accessibility access to sync Calculator.</source>
        <translation>Permita o acesso de Acessibilidade para sincronizar a Calculadora.</translation>
    </message>
    <message>
        <source>Calculator controls are unavailable.</source>
        <translation>Os controles da Calculadora não estão disponíveis.</translation>
    </message>
    <message>
        <source>Calculator could not perform this action.</source>
        <translation>A Calculadora não pôde realizar esta ação.</translation>
    </message>
    <message>
        <source>Calculator is no longer open.</source>
        <translation>A Calculadora não está mais aberta.</translation>
    </message>
    <message>
        <source>This expression needs controls unavailable in Calculator's current mode.</source>
        <translation>Esta expressão precisa de controles indisponíveis no modo atual da Calculadora.</translation>
    </message>
</context>
<context>
    <name>CalculatorSession</name>
    <message>
        <source>Check the expression</source>
        <translation>Verifique a expressão</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>Choose a writable calendar and a valid event time.</source>
        <comment>Calendar</comment>
        <translation>Escolha um calendário editável e um horário válido para o evento.</translation>
    </message>
    <message>
        <source>This event is no longer available for editing. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Este evento já não pode ser editado. Atualize o calendário.</translation>
    </message>
    <message>
        <source>This event changed in Calendar. Refresh it before saving.</source>
        <comment>Calendar</comment>
        <translation>Este evento mudou no Calendário. Atualize-o antes de guardar.</translation>
    </message>
    <message>
        <source>Calendar access is off.</source>
        <comment>Calendar</comment>
        <translation>O acesso ao Calendário está desligado.</translation>
    </message>
    <message>
        <source>The calendar server did not take the change.</source>
        <comment>Calendar</comment>
        <translation>O servidor de calendários não aceitou a alteração.</translation>
    </message>
    <message>
        <source>This event is no longer available. Refresh the calendar.</source>
        <comment>Calendar</comment>
        <translation>Este evento já não está disponível. Atualize o calendário.</translation>
    </message>
</context>
<context>
    <name>CalendarCountdown</name>
    <message>
        <source>in %1 min</source>
        <comment>Calendar countdown</comment>
        <translation>em %1 min</translation>
    </message>
    <message>
        <source>in %1 h</source>
        <comment>Calendar countdown</comment>
        <translation>em %1 h</translation>
    </message>
    <message>
        <source>in %1 h %2 min</source>
        <comment>Calendar countdown</comment>
        <translation>em %1 h %2 min</translation>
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
        <translation>Entrar no %1</translation>
    </message>
    <message>
        <source>Join call</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>The meeting link did not open.</source>
        <comment>Join a meeting</comment>
        <translation>A ligação da reunião não abriu.</translation>
    </message>
</context>
<context>
    <name>CalendarPermission</name>
    <message>
        <source>Calendar access is restricted on this Mac.</source>
        <comment>Calendar permission</comment>
        <translation>O acesso ao Calendário está restrito neste computador.</translation>
    </message>
    <message>
        <source>Allow Calendar access in System Settings to see events.</source>
        <comment>Calendar permission</comment>
        <translation>Permita o acesso ao Calendário nas Definições do Sistema para ver eventos.</translation>
    </message>
</context>
<context>
    <name>CalendarProgress</name>
    <message>
        <source>Working</source>
        <translation>A trabalhar</translation>
    </message>
</context>
<context>
    <name>CalendarTile</name>
    <message>
        <source>until %1</source>
        <comment>Calendar event end</comment>
        <translation>até às %1</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>faltam %1 min</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Ligar Calendário</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>Sem eventos neste dia</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Mais nada hoje</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Abrir Calendário</translation>
    </message>
    <message>
        <source>Calendar unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Calendário indisponível</translation>
    </message>
</context>
<context>
    <name>CalendarWeek</name>
    <message numerus="yes">
        <source>%n day(s) with events this week</source>
        <translation>
            <numerusform>%n dia com eventos esta semana</numerusform>
            <numerusform>%n dias com eventos esta semana</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClaudeCodeActivity</name>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Recent session</source>
        <translation>Sessão recente</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Precisa da sua atenção</translation>
    </message>
    <message>
        <source>Editing %1</source>
        <translation>Editando %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Escrevendo %1</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lendo %1</translation>
    </message>
    <message>
        <source>Running %1</source>
        <translation>Executando %1</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Pesquisando %1</translation>
    </message>
    <message>
        <source>Searching the web</source>
        <translation>Pesquisando na web</translation>
    </message>
    <message>
        <source>Working with an agent</source>
        <translation>Trabalhando com um agente</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>Planejando</translation>
    </message>
    <message>
        <source>Using a connected tool</source>
        <translation>Usando uma ferramenta conectada</translation>
    </message>
    <message>
        <source>Permission needed: %1</source>
        <translation>Permissão necessária: %1</translation>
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
        <translation>Não conectado</translation>
    </message>
    <message>
        <source>Follow running tasks, questions and permission requests through Claude Code’s native hooks.</source>
        <translation>Acompanhe tarefas em execução, perguntas e pedidos de permissão pelos hooks nativos do Claude Code.</translation>
    </message>
    <message>
        <source>Connect adds Morvick’s local hooks to Claude Code settings and preserves your existing hooks. New sessions report their activity automatically.</source>
        <translation>Conectar adiciona os hooks locais do Morvick às definições do Claude Code e preserva os seus hooks existentes. As novas sessões informam a sua atividade automaticamente.</translation>
    </message>
    <message>
        <source>Connect Claude Code</source>
        <translation>Conectar o Claude Code</translation>
    </message>
    <message>
        <source>Start a new Claude Code session to see its activity here.</source>
        <translation>Inicie uma nova sessão do Claude Code para ver a atividade aqui.</translation>
    </message>
    <message>
        <source>Answer permission requests here</source>
        <translation>Responder aos pedidos de permissão aqui</translation>
    </message>
    <message>
        <source>Claude Code waits for your answer in this card, for up to 100 seconds, then asks in the terminal.</source>
        <translation>O Claude Code aguarda a sua resposta neste cartão por até 100 segundos e depois pergunta no terminal.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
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
        <translation>Encurtado — o pedido completo está no Claude Code.</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Negar</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Permitir sempre</translation>
    </message>
    <message>
        <source>Allow it and add Claude Code&apos;s suggested rule, so it is not asked again</source>
        <translation>Permitir e adicionar a regra sugerida pelo Claude Code, para não voltar a perguntar</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Claude Code asks in its own window in %1</source>
        <translation>O Claude Code pergunta na própria janela em %1</translation>
    </message>
    <message>
        <source>Last reply</source>
        <translation>Última resposta</translation>
    </message>
    <message>
        <source>Copy reply</source>
        <translation>Copiar resposta</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar caminho</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeHookSettings</name>
    <message>
        <source>The Claude Code settings file couldn’t be read because it isn’t in the correct format.</source>
        <translation>Não foi possível ler o arquivo de definições do Claude Code porque ele não está no formato correto.</translation>
    </message>
    <message>
        <source>The Claude Code settings file isn’t valid JSON (%1 at offset %2).</source>
        <translation>O arquivo de definições do Claude Code não é um JSON válido (%1 na posição %2).</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because you don’t have permission to view it.</source>
        <translation>Não foi possível abrir o arquivo “%1” porque você não tem permissão para vê-lo.</translation>
    </message>
    <message>
        <source>The folder “%1” couldn’t be created.</source>
        <translation>Não foi possível criar a pasta “%1”.</translation>
    </message>
    <message>
        <source>The file “%1” changed while Morvick was updating it. Nothing was written; try again.</source>
        <translation>O arquivo “%1” mudou enquanto o Morvick o atualizava. Nada foi gravado; tente novamente.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeView</name>
    <message>
        <source>+%1 more</source>
        <comment>Other agent sessions</comment>
        <translation>+%1 mais</translation>
    </message>
    <message>
        <source>a connected tool</source>
        <translation>uma ferramenta conectada</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Done at %1</source>
        <translation>Concluído às %1</translation>
    </message>
    <message>
        <source>Done yesterday</source>
        <translation>Concluído ontem</translation>
    </message>
    <message>
        <source>Done on %1</source>
        <translation>Concluído em %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não conectado</translation>
    </message>
    <message>
        <source>No sessions</source>
        <translation>Nenhuma sessão</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
    <message>
        <source>Stopped with an error</source>
        <translation>Parou com um erro</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Última sessão</translation>
    </message>
    <message>
        <source>Has a question</source>
        <translation>Tem uma pergunta</translation>
    </message>
    <message>
        <source>Wants to use %1</source>
        <translation>Quer usar %1</translation>
    </message>
    <message>
        <source>Needs your input</source>
        <translation>Precisa da sua resposta</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Reconnect to Claude Code</source>
        <translation>Reconectar ao Claude Code</translation>
    </message>
    <message>
        <source>Add Morvick’s hooks to Claude Code</source>
        <translation>Adicionar os hooks do Morvick ao Claude Code</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 mais</translation>
    </message>
    <message>
        <source>Done — ready for your review</source>
        <translation>Concluído — pronto para a sua revisão</translation>
    </message>
    <message>
        <source>The turn stopped with an error</source>
        <translation>A vez terminou com um erro</translation>
    </message>
    <message>
        <source>Claude has a question</source>
        <translation>O Claude tem uma pergunta</translation>
    </message>
    <message>
        <source>Claude wants to use %1</source>
        <translation>O Claude quer usar %1</translation>
    </message>
    <message>
        <source>Claude is waiting for you</source>
        <translation>O Claude está à sua espera</translation>
    </message>
    <message>
        <source>Answer in Claude Code instead</source>
        <translation>Responder no Claude Code</translation>
    </message>
    <message>
        <source>Answer in Claude Code</source>
        <translation>Responder no Claude Code</translation>
    </message>
    <message>
        <source>Review in Claude Code</source>
        <translation>Rever no Claude Code</translation>
    </message>
    <message>
        <source>Open Claude Code</source>
        <translation>Abrir o Claude Code</translation>
    </message>
    <message>
        <source>Just now</source>
        <translation>Agora mesmo</translation>
    </message>
    <message numerus="yes">
        <source>%Ln min ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>há %Ln min</numerusform>
            <numerusform>há %Ln min</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hr ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>há %Ln h</numerusform>
            <numerusform>há %Ln h</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln d ago</source>
        <comment>How long ago a turn ended</comment>
        <translation>
            <numerusform>há %Ln dia</numerusform>
            <numerusform>há %Ln dias</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClipboardHistory</name>
    <message>
        <source>The saved clipboard history is damaged or was sealed with another key.</source>
        <translation>O histórico da área de transferência guardado está danificado ou foi selado com outra chave.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made.</source>
        <translation>Não foi possível criar a pasta do histórico da área de transferência.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder is not a private folder of this user.</source>
        <translation>A pasta do histórico da área de transferência não é uma pasta privada deste utilizador.</translation>
    </message>
    <message>
        <source>The clipboard history’s folder could not be made private.</source>
        <translation>Não foi possível tornar privada a pasta do histórico da área de transferência.</translation>
    </message>
    <message>
        <source>The cipher that seals the clipboard history cannot be loaded, so the history is kept in memory only.</source>
        <translation>A cifra que sela o histórico da área de transferência não pode ser carregada, por isso o histórico fica só na memória.</translation>
    </message>
    <message>
        <source>No random bytes could be had to seal the clipboard history.</source>
        <translation>Não foi possível obter bytes aleatórios para selar o histórico da área de transferência.</translation>
    </message>
    <message>
        <source>The clipboard history could not be sealed.</source>
        <translation>Não foi possível selar o histórico da área de transferência.</translation>
    </message>
    <message>
        <source>The key of the saved clipboard history is missing from the keyring.</source>
        <translation>A chave do histórico da área de transferência guardado não está no porta-chaves.</translation>
    </message>
    <message>
        <source>Morvick clipboard history key</source>
        <translation>Chave do histórico da área de transferência do Morvick</translation>
    </message>
    <message>
        <source>No keyring is running, so the clipboard history is kept in memory only.</source>
        <translation>Nenhum porta-chaves está em execução, por isso o histórico da área de transferência fica só na memória.</translation>
    </message>
    <message>
        <source>The keyring did not keep the clipboard history’s key: %1</source>
        <translation>O porta-chaves não guardou a chave do histórico da área de transferência: %1</translation>
    </message>
    <message>
        <source>The keyring did not give the clipboard history’s key: %1</source>
        <translation>O porta-chaves não forneceu a chave do histórico da área de transferência: %1</translation>
    </message>
    <message>
        <source>The clipboard history’s key in the keyring is damaged.</source>
        <translation>A chave do histórico da área de transferência no porta-chaves está danificada.</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be read: %1</source>
        <translation>Não foi possível ler o histórico da área de transferência guardado: %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be decoded.</source>
        <translation>Não foi possível descodificar o histórico da área de transferência guardado.</translation>
    </message>
    <message>
        <source>The clipboard history could not be encoded.</source>
        <translation>Não foi possível codificar o histórico da área de transferência.</translation>
    </message>
    <message>
        <source>The clipboard history could not be saved: %1</source>
        <translation>Não foi possível guardar o histórico da área de transferência: %1</translation>
    </message>
    <message>
        <source>The saved clipboard history could not be deleted.</source>
        <translation>Não foi possível eliminar o histórico da área de transferência guardado.</translation>
    </message>
    <message>
        <source>The keyring did not delete the clipboard history’s key: %1</source>
        <translation>O porta-chaves não eliminou a chave do histórico da área de transferência: %1</translation>
    </message>
    <message>
        <source>The clipboard history file holds an unreadable entry.</source>
        <translation>O ficheiro do histórico da área de transferência contém uma entrada ilegível.</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>Clipboard</comment>
        <translation>Imagem</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Save a picture of the screen to &lt;file&gt; before quitting.</source>
        <translation>Guardar uma imagem do ecrã em &lt;ficheiro&gt; antes de sair.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>ficheiro</translation>
    </message>
    <message>
        <source>Quit cleanly after &lt;seconds&gt;.</source>
        <translation>Sair de forma ordenada após &lt;segundos&gt;.</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Print the Wi-Fi diagnosis and exit.</source>
        <translation>Mostrar o diagnóstico de Wi-Fi e sair.</translation>
    </message>
    <message>
        <source>With --diagnose-wifi: ask for Location.</source>
        <translation>Com --diagnose-wifi: pedir acesso à Localização.</translation>
    </message>
    <message>
        <source>Print the badge diagnosis and exit.</source>
        <translation>Mostrar o diagnóstico de indicadores e sair.</translation>
    </message>
    <message>
        <source>With --diagnose-badges: test this program&apos;s tile.</source>
        <translation>Com --diagnose-badges: testar o mosaico deste programa.</translation>
    </message>
    <message>
        <source>Open the card of the dock application &lt;bundle id&gt; once shown.</source>
        <translation>Abrir o cartão da aplicação &lt;id do pacote&gt; da dock quando esta aparecer.</translation>
    </message>
    <message>
        <source>bundle id</source>
        <translation>id do pacote</translation>
    </message>
    <message>
        <source>Show the applications of the simulated desktop instead of this one&apos;s, with simulated Wi-Fi, Bluetooth and Location.</source>
        <translation>Mostrar os apps da área de trabalho simulada em vez dos desta, com Wi-Fi, Bluetooth e Localização simulados.</translation>
    </message>
</context>
<context>
    <name>DeleteEvent</name>
    <message>
        <source>It is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>É removido do Calendário em todos os seus dispositivos.</translation>
    </message>
    <message>
        <source>“%1” is removed from Calendar on all your devices.</source>
        <comment>Delete event</comment>
        <translation>«%1» é removido do Calendário em todos os seus dispositivos.</translation>
    </message>
</context>
<context>
    <name>DockAppFan</name>
    <message>
        <source>Edit Folder…</source>
        <comment>App folder fan</comment>
        <translation>Editar pasta…</translation>
    </message>
    <message>
        <source>Drag apps onto this folder, or edit it in Settings.</source>
        <comment>Empty app folder</comment>
        <translation>Arraste apps para esta pasta ou edite-a nos Ajustes.</translation>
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
        <translation>Nova pasta de apps</translation>
    </message>
    <message>
        <source>Add Spacer</source>
        <translation>Adicionar espaçador</translation>
    </message>
    <message>
        <source>Add Small Spacer</source>
        <translation>Adicionar espaçador pequeno</translation>
    </message>
    <message>
        <source>Quit Morvick</source>
        <translation>Encerrar o Morvick</translation>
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
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desativado</translation>
    </message>
    <message>
        <source>Input Source</source>
        <translation>Fonte de entrada</translation>
    </message>
    <message>
        <source>Battery almost empty</source>
        <translation>Bateria quase vazia</translation>
    </message>
    <message>
        <source>Battery low</source>
        <translation>Bateria fraca</translation>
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
        <translation>Manter no Dock</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Mostrar no Finder</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Encerrar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Remove from Dock</source>
        <translation>Remover do Dock</translation>
    </message>
    <message>
        <source>Remove Spacer</source>
        <translation>Remover espaçador</translation>
    </message>
    <message>
        <source>Join “%1”</source>
        <comment>Dock menu: join a meeting</comment>
        <translation>Entrar em “%1”</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Ícone (padrão)</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Manter o widget ativo quando o app estiver fechado</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation>Retroceder</translation>
    </message>
    <message>
        <source>Move Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Hide Others</source>
        <translation>Ocultar outros</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forçar encerramento</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Esvaziar lixo…</translation>
    </message>
    <message>
        <source>Edit Folder…</source>
        <translation>Editar pasta…</translation>
    </message>
    <message>
        <source>Allow Window Controls</source>
        <translation>Permitir controles de janela</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimizadas</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Janelas</translation>
    </message>
    <message>
        <source>Minimize All Windows</source>
        <translation>Minimizar todas as janelas</translation>
    </message>
    <message>
        <source>Restore All Windows</source>
        <translation>Restaurar todas as janelas</translation>
    </message>
    <message>
        <source>Close All Windows</source>
        <translation>Fechar todas as janelas</translation>
    </message>
    <message>
        <source>Bring All Windows Here</source>
        <translation>Trazer todas as janelas para cá</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no Gestor de Ficheiros</translation>
    </message>
</context>
<context>
    <name>DockPanelWidget</name>
    <message>
        <source>Morvick Dock</source>
        <translation>Dock do Morvick</translation>
    </message>
</context>
<context>
    <name>DockStore</name>
    <message>
        <source>Could not open %1: %2</source>
        <comment>Application launch failure</comment>
        <translation>Não foi possível abrir %1: %2</translation>
    </message>
    <message>
        <source>Focus session finished</source>
        <comment>Timer notice</comment>
        <translation>Sessão de foco concluída</translation>
    </message>
    <message>
        <source>Break finished</source>
        <comment>Timer notice</comment>
        <translation>Pausa concluída</translation>
    </message>
    <message>
        <source>Timer finished</source>
        <comment>Timer notice</comment>
        <translation>Timer concluído</translation>
    </message>
    <message>
        <source>Short break started</source>
        <comment>Timer notice</comment>
        <translation>Pausa curta iniciada</translation>
    </message>
    <message>
        <source>Long break started</source>
        <comment>Timer notice</comment>
        <translation>Pausa longa iniciada</translation>
    </message>
    <message>
        <source>Focus started</source>
        <comment>Timer notice</comment>
        <translation>Foco iniciado</translation>
    </message>
    <message>
        <source>Your settings could not be saved. %1</source>
        <translation>Não foi possível guardar as suas definições. %1</translation>
    </message>
    <message>
        <source>The timer can’t run for that long.</source>
        <translation>O temporizador não pode durar tanto tempo.</translation>
    </message>
    <message>
        <source>No calendar application is set up on this computer.</source>
        <translation>Nenhum aplicativo de calendário está configurado neste computador.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendário</translation>
    </message>
</context>
<context>
    <name>DockWidgetKind</name>
    <message>
        <source>Clock Widget</source>
        <translation>Widget de relógio</translation>
    </message>
    <message>
        <source>Calendar Widget</source>
        <translation>Widget de calendário</translation>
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
        <translation>Widget de volume</translation>
    </message>
    <message>
        <source>Assistant Widget</source>
        <translation>Widget de assistente</translation>
    </message>
    <message>
        <source>Calculator Widget</source>
        <translation>Widget de calculadora</translation>
    </message>
    <message>
        <source>Email Widget</source>
        <translation>Widget de e-mail</translation>
    </message>
    <message>
        <source>Reading Widget</source>
        <translation>Widget de leitura</translation>
    </message>
    <message>
        <source>Browser Tabs Widget</source>
        <translation>Widget de abas do navegador</translation>
    </message>
    <message>
        <source>Folders Widget</source>
        <translation>Widget de pastas</translation>
    </message>
    <message>
        <source>Reminder Widget</source>
        <translation>Widget de lembretes</translation>
    </message>
    <message>
        <source>ChatGPT Widget</source>
        <translation>Widget do ChatGPT</translation>
    </message>
    <message>
        <source>Xcode Widget</source>
        <translation>Widget do Xcode</translation>
    </message>
    <message>
        <source>Claude Code Widget</source>
        <translation>Widget do Claude Code</translation>
    </message>
    <message>
        <source>JW Library Widget</source>
        <translation>Widget do JW Library</translation>
    </message>
    <message>
        <source>Quick Settings Widget</source>
        <translation>Widget de ajustes rápidos</translation>
    </message>
    <message>
        <source>Terminal Activity Widget</source>
        <translation>Widget de atividade do terminal</translation>
    </message>
    <message>
        <source>Shortcuts Widget</source>
        <translation>Widget de atalhos</translation>
    </message>
    <message>
        <source>Recent Projects Widget</source>
        <translation>Widget de projetos recentes</translation>
    </message>
    <message>
        <source>Meeting Widget</source>
        <translation>Widget de reunião</translation>
    </message>
    <message>
        <source>Analog Clock</source>
        <translation>Relógio analógico</translation>
    </message>
    <message>
        <source>Clock with Seconds</source>
        <translation>Relógio com segundos</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation>Cronômetro</translation>
    </message>
    <message>
        <source>Week Calendar</source>
        <translation>Calendário semanal</translation>
    </message>
    <message>
        <source>Compact Player</source>
        <translation>Player compacto</translation>
    </message>
    <message>
        <source>Compact Volume</source>
        <translation>Volume compacto</translation>
    </message>
    <message>
        <source>Compact Folders</source>
        <translation>Pastas compactas</translation>
    </message>
    <message>
        <source>Compact Note</source>
        <translation>Nota compacta</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
</context>
<context>
    <name>DockWindowMinimizer</name>
    <message>
        <source>Could not enable minimize controls. Check Accessibility access.</source>
        <comment>Minimize</comment>
        <translation>Não foi possível ativar os controlos de minimizar. Verifique o acesso de Acessibilidade.</translation>
    </message>
    <message>
        <source>The app could not perform this window action.</source>
        <comment>Minimize</comment>
        <translation>A app não conseguiu realizar esta ação na janela.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>The operation was cancelled.</source>
        <translation>A operação foi cancelada.</translation>
    </message>
</context>
<context>
    <name>Event</name>
    <message>
        <source>Untitled event</source>
        <translation>Evento sem título</translation>
    </message>
    <message>
        <source>All day</source>
        <comment>Event</comment>
        <translation>Dia inteiro</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Evento sem título</translation>
    </message>
</context>
<context>
    <name>EventDuration</name>
    <message>
        <source>%1 days</source>
        <comment>Event duration</comment>
        <translation>%1 dias</translation>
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
        <translation>Visualização rápida</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Mostrar no Finder</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no Gestor de Ficheiros</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>The copy “%1” does not match its original.</source>
        <translation>A cópia “%1” não corresponde ao original.</translation>
    </message>
    <message>
        <source>“%1” is not a file or folder.</source>
        <translation>“%1” não é um arquivo nem uma pasta.</translation>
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
    <message>
        <source>This folder can’t be opened.</source>
        <translation>Não é possível abrir esta pasta.</translation>
    </message>
</context>
<context>
    <name>IntegrationPermission</name>
    <message>
        <source>View mailboxes and messages, and open replies in Mail.</source>
        <translation>Ver caixas de correio e mensagens, e abrir respostas no Mail.</translation>
    </message>
    <message>
        <source>Read visible conversations and their activity.</source>
        <translation>Ler as conversas visíveis e sua atividade.</translation>
    </message>
    <message>
        <source>Receive task activity through local Claude Code hooks.</source>
        <translation>Receber a atividade das tarefas por hooks locais do Claude Code.</translation>
    </message>
    <message>
        <source>View, create and edit your calendar events.</source>
        <translation>Ver, criar e editar seus eventos do calendário.</translation>
    </message>
    <message>
        <source>Control playback, seeking and player volume.</source>
        <translation>Controlar a reprodução, o avanço e o volume do player.</translation>
    </message>
    <message>
        <source>Read and manage open browser tabs.</source>
        <translation>Ler e gerenciar as abas abertas do navegador.</translation>
    </message>
    <message>
        <source>Read schemes, run builds and open Archives.</source>
        <translation>Ler esquemas, executar compilações e abrir os arquivos.</translation>
    </message>
    <message>
        <source>Show terminal windows and running commands.</source>
        <translation>Mostrar janelas do terminal e comandos em execução.</translation>
    </message>
    <message>
        <source>Share the calculation in the open Calculator app.</source>
        <translation>Compartilhar o cálculo com o app Calculadora aberto.</translation>
    </message>
    <message>
        <source>Read the unified Trash and open it in Finder.</source>
        <translation>Ler o Lixo unificado e abri-lo no Finder.</translation>
    </message>
    <message>
        <source>Create a note when you submit a draft.</source>
        <translation>Criar uma nota quando você enviar um rascunho.</translation>
    </message>
    <message>
        <source>See your open reminders and add new ones.</source>
        <translation>Ver seus lembretes abertos e adicionar novos.</translation>
    </message>
    <message>
        <source>Open daily reading links in JW Library.</source>
        <translation>Abrir os links de leitura diária no JW Library.</translation>
    </message>
    <message>
        <source>Hide or restore the original macOS Dock.</source>
        <translation>Ocultar ou restaurar o Dock original do macOS.</translation>
    </message>
    <message>
        <source>Accessibility for window titles</source>
        <comment>Access label</comment>
        <translation>Acessibilidade para títulos de janelas</translation>
    </message>
    <message>
        <source>Local hooks</source>
        <comment>Access label</comment>
        <translation>Hooks locais</translation>
    </message>
    <message>
        <source>Calendar access</source>
        <comment>Access label</comment>
        <translation>Acesso ao calendário</translation>
    </message>
    <message>
        <source>Accessibility + Automation</source>
        <comment>Access label</comment>
        <translation>Acessibilidade + Automação</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <comment>Access label</comment>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>Automation</source>
        <comment>Access label</comment>
        <translation>Automação</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <comment>Access label</comment>
        <translation>Nenhuma permissão necessária</translation>
    </message>
</context>
<context>
    <name>LinuxLoginItem</name>
    <message>
        <source>The program’s location is not an absolute path.</source>
        <translation>O local do programa não é um caminho absoluto.</translation>
    </message>
    <message>
        <source>The program’s location cannot be used to start it at login.</source>
        <translation>O local do programa não pode ser usado para abri-lo no login.</translation>
    </message>
    <message>
        <source>Morvick could not be found to start it at login.</source>
        <translation>O Morvick não foi encontrado para ser aberto no login.</translation>
    </message>
    <message>
        <source>The autostart folder could not be created.</source>
        <translation>Não foi possível criar a pasta de início automático.</translation>
    </message>
    <message>
        <source>The autostart entry could not be removed.</source>
        <translation>Não foi possível remover a entrada de início automático.</translation>
    </message>
</context>
<context>
    <name>MediaPlayback</name>
    <message>
        <source>Allow Morvick to control this player in Privacy &amp; Security → Automation.</source>
        <comment>Player permission</comment>
        <translation>Permita que o Morvick controle este player em Privacidade e Segurança → Automação.</translation>
    </message>
    <message>
        <source>Open the player to start listening.</source>
        <comment>Player stopped</comment>
        <translation>Abra o player para começar a ouvir.</translation>
    </message>
    <message>
        <source>Choose a song in the player.</source>
        <comment>Empty player</comment>
        <translation>Escolha uma música no player.</translation>
    </message>
    <message>
        <source>Player is reconnecting…</source>
        <comment>Temporary playback error</comment>
        <translation>O player está se reconectando…</translation>
    </message>
</context>
<context>
    <name>MediaStreamPlayer</name>
    <message>
        <source>No media player can be loaded on this desktop.</source>
        <translation>Nenhum leitor multimédia pode ser carregado neste ambiente de trabalho.</translation>
    </message>
</context>
<context>
    <name>MediaPlayers</name>
    <message>
        <source>This player keeps no favourites.</source>
        <translation>Este reprodutor não guarda favoritos.</translation>
    </message>
    <message>
        <source>The player is not running.</source>
        <translation>O reprodutor não está aberto.</translation>
    </message>
    <message>
        <source>The position is not a number.</source>
        <translation>A posição não é um número.</translation>
    </message>
    <message>
        <source>The volume is not a number.</source>
        <translation>O volume não é um número.</translation>
    </message>
    <message>
        <source>Unknown loop setting.</source>
        <translation>Modo de repetição desconhecido.</translation>
    </message>
</context>
<context>
    <name>MorvickUpdateService</name>
    <message>
        <source>Updates are not configured for this build.</source>
        <translation>As atualizações não estão configuradas nesta versão.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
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
        <translation>Ver atualização</translation>
    </message>
    <message>
        <source>Install and Restart</source>
        <translation>Instalar e reiniciar</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar atualização</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descarregar atualização</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Restart Morvick to finish installing the update.</source>
        <translation>Reinicie o Morvick para concluir a instalação da atualização.</translation>
    </message>
    <message>
        <source>Retry Restart</source>
        <translation>Tentar reiniciar novamente</translation>
    </message>
</context>
<context>
    <name>MusicTile</name>
    <message>
        <source>Previous Track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Conectar reprodutor</translation>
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
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PermissionsCenter</name>
    <message>
        <source>Open the app, then try enabling access again.</source>
        <comment>Permissions</comment>
        <translation>Abra o app e tente ativar o acesso novamente.</translation>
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
        <translation>Amanhã</translation>
    </message>
    <message>
        <source>Today</source>
        <comment>Reminder due</comment>
        <translation>Hoje</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>New Reminder</source>
        <comment>Reminders</comment>
        <translation>Novo lembrete</translation>
    </message>
    <message>
        <source>Allow Morvick in System Settings → Privacy &amp; Security → Reminders.</source>
        <comment>Reminders</comment>
        <translation>Permita o Morvick em Definições do Sistema → Privacidade e Segurança → Lembretes.</translation>
    </message>
    <message>
        <source>Choose a default list in Reminders first.</source>
        <comment>Reminders</comment>
        <translation>Escolha primeiro uma lista predefinida nos Lembretes.</translation>
    </message>
    <message>
        <source>This reminder no longer exists.</source>
        <comment>Reminders</comment>
        <translation>Este lembrete já não existe.</translation>
    </message>
    <message>
        <source>Reminders access is restricted on this Mac.</source>
        <comment>Reminders</comment>
        <translation>O acesso aos Lembretes está restrito neste computador.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>A ligar…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Definições do Sistema</translation>
    </message>
    <message>
        <source>Allow access to Reminders</source>
        <translation>Permitir acesso aos Lembretes</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Definições</translation>
    </message>
</context>
<context>
    <name>RemindersTile</name>
    <message>
        <source>Connect Reminders</source>
        <translation>Ligar Lembretes</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Tudo feito</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>A carregar…</translation>
    </message>
    <message>
        <source>%1 open</source>
        <comment>Open reminders</comment>
        <translation>%1 por fazer</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Marcar como feito</translation>
    </message>
    <message>
        <source>Reminders unavailable</source>
        <comment>No calendar service runs</comment>
        <translation>Lembretes indisponíveis</translation>
    </message>
</context>
<context>
    <name>ScriptHost</name>
    <message>
        <source>Automation failed</source>
        <translation>A automação falhou</translation>
    </message>
</context>
<context>
    <name>SecretStore</name>
    <message>
        <source>No keyring is running.</source>
        <translation>Nenhum porta-chaves está em execução.</translation>
    </message>
    <message>
        <source>The keyring is locked.</source>
        <translation>O porta-chaves está bloqueado.</translation>
    </message>
    <message>
        <source>The keyring failed: %1</source>
        <translation>O porta-chaves falhou: %1</translation>
    </message>
    <message>
        <source>The keyring holds no such secret.</source>
        <translation>O porta-chaves não contém esse segredo.</translation>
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
    <message>
        <source>Language, startup and your desktop’s favourites.</source>
        <translation>Idioma, arranque e os favoritos do seu ambiente de trabalho.</translation>
    </message>
    <message>
        <source>Hiding, windows and animations.</source>
        <translation>Ocultação, janelas e animações.</translation>
    </message>
    <message>
        <source>Calendar, players and your desktop’s services.</source>
        <translation>Calendário, leitores e os serviços do seu ambiente de trabalho.</translation>
    </message>
    <message>
        <source>Hiding, the desktop&apos;s dock, windows and animations.</source>
        <translation>Ocultação, a dock do ambiente de trabalho, janelas e animações.</translation>
    </message>
    <message>
        <source>Calendar, players and desktop permissions.</source>
        <translation>Calendário, leitores e permissões do ambiente de trabalho.</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Settings search</comment>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <comment>Settings search</comment>
        <translation>Iniciar o Morvick ao iniciar sessão</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <comment>Settings search</comment>
        <translation>Importar a dock do ambiente de trabalho</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <comment>Settings search</comment>
        <translation>Mostrar o Morvick na bandeja</translation>
    </message>
    <message>
        <source>Tray</source>
        <comment>Settings search</comment>
        <translation>Bandeja</translation>
    </message>
    <message>
        <source>Icon size</source>
        <comment>Settings search</comment>
        <translation>Tamanho dos ícones</translation>
    </message>
    <message>
        <source>Magnification</source>
        <comment>Settings search</comment>
        <translation>Ampliação</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <comment>Settings search</comment>
        <translation>Posição no ecrã</translation>
    </message>
    <message>
        <source>Dock style</source>
        <comment>Settings search</comment>
        <translation>Estilo da Dock</translation>
    </message>
    <message>
        <source>Dock color</source>
        <comment>Settings search</comment>
        <translation>Cor da Dock</translation>
    </message>
    <message>
        <source>Custom color</source>
        <comment>Settings search</comment>
        <translation>Cor personalizada</translation>
    </message>
    <message>
        <source>Displays</source>
        <comment>Settings search</comment>
        <translation>Ecrãs</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <comment>Settings search</comment>
        <translation>Margem do ecrã</translation>
    </message>
    <message>
        <source>Animations</source>
        <comment>Settings search</comment>
        <translation>Animações</translation>
    </message>
    <message>
        <source>Window Management</source>
        <comment>Settings search</comment>
        <translation>Gestão de janelas</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <comment>Settings search</comment>
        <translation>Dock do ambiente de trabalho</translation>
    </message>
    <message>
        <source>System Dock</source>
        <comment>Settings search</comment>
        <translation>Dock do sistema</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <comment>Settings search</comment>
        <translation>Ocultar e mostrar a Dock automaticamente</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <comment>Settings search</comment>
        <translation>Quando uma janela chega à Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <comment>Settings search</comment>
        <translation>Reservar espaço</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <comment>Settings search</comment>
        <translation>Apps que o Morvick nunca redimensiona</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <comment>Settings search</comment>
        <translation>Mostrar pré-visualizações de janelas</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>Settings search</comment>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>Settings search</comment>
        <translation>Som</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>Settings search</comment>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Devices</source>
        <comment>Settings search</comment>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <comment>Settings search</comment>
        <translation>Brilho do ecrã</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <comment>Settings search</comment>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Input source</source>
        <comment>Settings search</comment>
        <translation>Fonte de introdução</translation>
    </message>
    <message>
        <source>Low battery</source>
        <comment>Settings search</comment>
        <translation>Bateria fraca</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <comment>Settings search</comment>
        <translation>Controlar o volume dos ecrãs externos</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <comment>Settings search</comment>
        <translation>Controlar o brilho dos ecrãs externos</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <comment>Settings search</comment>
        <translation>Pastas e ficheiros</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <comment>Settings search</comment>
        <translation>Aplicações fixadas</translation>
    </message>
    <message>
        <source>App folders</source>
        <comment>Settings search</comment>
        <translation>Pastas de apps</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <comment>Settings search</comment>
        <translation>Mostrar aplicações em execução</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <comment>Settings search</comment>
        <translation>Mostrar apps recentes</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <comment>Settings search</comment>
        <translation>Adicionar aplicações…</translation>
    </message>
    <message>
        <source>Live Widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets ao vivo</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <comment>Settings search</comment>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <comment>Settings search</comment>
        <translation>Abrir cartões ao passar o ponteiro</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <comment>Settings search</comment>
        <translation>Widgets de música</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <comment>Settings search</comment>
        <translation>Progresso da reprodução</translation>
    </message>
    <message>
        <source>Spotify</source>
        <comment>Settings search</comment>
        <translation>Spotify</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <comment>Settings search</comment>
        <translation>Cor dominante da capa</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <comment>Settings search</comment>
        <translation>Cor de destaque da Dock</translation>
    </message>
    <message>
        <source>Clock Widget</source>
        <comment>Settings search</comment>
        <translation>Widget de relógio</translation>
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
        <translation>Definições rápidas</translation>
    </message>
    <message>
        <source>Terminal activity</source>
        <comment>Settings search</comment>
        <translation>Atividade do terminal</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <comment>Settings search</comment>
        <translation>Mostrar calendários</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <comment>Settings search</comment>
        <translation>Ocultar eventos de dia inteiro</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <comment>Settings search</comment>
        <translation>Escolher pastas</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <comment>Settings search</comment>
        <translation>Pausar a captura</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <comment>Settings search</comment>
        <translation>Colar noutras apps</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <comment>Settings search</comment>
        <translation>Privacidade e armazenamento</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <comment>Settings search</comment>
        <translation>Limpar o histórico não fixado</translation>
    </message>
    <message>
        <source>Calendar</source>
        <comment>Settings search</comment>
        <translation>Calendário</translation>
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
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <comment>Settings search</comment>
        <translation>Ligar leitor</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <comment>Settings search</comment>
        <translation>Gravação do ecrã</translation>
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
        <translation>Correio</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <comment>Settings search</comment>
        <translation>Atualizações de software</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <comment>Settings search</comment>
        <translation>Procurar atualizações automaticamente</translation>
    </message>
</context>
<context>
    <name>ShortcutsAppService</name>
    <message>
        <source>The shortcut did not finish.</source>
        <translation>O atalho não terminou.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Interrompido.</translation>
    </message>
    <message>
        <source>Shortcuts did not answer in time.</source>
        <translation>Os Atalhos não responderam a tempo.</translation>
    </message>
    <message>
        <source>The shortcut did not finish in time.</source>
        <translation>O atalho não terminou a tempo.</translation>
    </message>
</context>
<context>
    <name>SimConnectivity</name>
    <message>
        <source>The operation could not be completed.</source>
        <translation>Não foi possível concluir a operação.</translation>
    </message>
    <message>
        <source>Wi-Fi is off.</source>
        <translation>O Wi-Fi está desligado.</translation>
    </message>
    <message>
        <source>This computer has no Wi-Fi.</source>
        <translation>Este computador não tem Wi-Fi.</translation>
    </message>
    <message>
        <source>Bluetooth is off.</source>
        <translation>O Bluetooth está desligado.</translation>
    </message>
    <message>
        <source>No such device.</source>
        <translation>Dispositivo inexistente.</translation>
    </message>
    <message>
        <source>This computer has no Bluetooth.</source>
        <translation>Este computador não tem Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SimProgramInstallation</name>
    <message>
        <source>The simulated desktop does not install updates.</source>
        <translation>O ambiente de trabalho simulado não instala atualizações.</translation>
    </message>
</context>
<context>
    <name>SimWorkspace</name>
    <message>
        <source>The application could not be opened because permission was denied.</source>
        <translation>Não foi possível abrir o aplicativo porque a permissão foi negada.</translation>
    </message>
    <message>
        <source>The application at “%1” can’t be found.</source>
        <translation>O aplicativo em “%1” não foi encontrado.</translation>
    </message>
    <message>
        <source>The application quit while it was opening.</source>
        <translation>O aplicativo foi encerrado enquanto abria.</translation>
    </message>
    <message>
        <source>There is no application set to open the URL %1.</source>
        <translation>Não há um aplicativo definido para abrir a URL %1.</translation>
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
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Sem som</translation>
    </message>
</context>
<context>
    <name>Stopwatch</name>
    <message>
        <source>Stopwatch</source>
        <translation>Cronômetro</translation>
    </message>
    <message>
        <source>Start stopwatch</source>
        <translation>Iniciar cronômetro</translation>
    </message>
    <message>
        <source>Pause stopwatch</source>
        <translation>Pausar cronômetro</translation>
    </message>
    <message>
        <source>Reset stopwatch</source>
        <translation>Zerar cronômetro</translation>
    </message>
</context>
<context>
    <name>SystemConnectivityReader</name>
    <message>
        <source>Wi-Fi is not available on this computer.</source>
        <translation>O Wi-Fi não está disponível neste computador.</translation>
    </message>
    <message>
        <source>This network or device is no longer available. Refresh and try again.</source>
        <translation>Esta rede ou dispositivo já não está disponível. Atualize e tente novamente.</translation>
    </message>
    <message>
        <source>Could not load nearby networks. Refresh or open Wi-Fi Settings.</source>
        <translation>Não foi possível carregar as redes próximas. Atualize ou abra as definições de Wi-Fi.</translation>
    </message>
    <message>
        <source>Could not change this Bluetooth connection. Try again in Bluetooth Settings.</source>
        <translation>Não foi possível alterar esta ligação Bluetooth. Tente novamente nas definições de Bluetooth.</translation>
    </message>
</context>
<context>
    <name>SystemDockImportService</name>
    <message>
        <source>The file couldn’t be opened because it isn’t in the correct format.</source>
        <translation>Não foi possível abrir o arquivo porque ele não está no formato correto.</translation>
    </message>
</context>
<context>
    <name>SystemDockVisibilityService</name>
    <message>
        <source>The script could not be loaded.</source>
        <translation>Não foi possível carregar o script.</translation>
    </message>
    <message>
        <source>The Dock’s auto-hide setting could not be read.</source>
        <translation>Não foi possível ler o ajuste de ocultar automaticamente do Dock.</translation>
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
        <translation>Este computador</translation>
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
        <translation>Som</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Ecrãs</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Bateria</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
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
        <translation>Secretária e Dock</translation>
    </message>
    <message>
        <source>Privacy &amp; Security</source>
        <translation>Privacidade e segurança</translation>
    </message>
</context>
<context>
    <name>SystemSettingsControlPanel</name>
    <message>
        <source>Working</source>
        <translation>A trabalhar</translation>
    </message>
</context>
<context>
    <name>SystemSettingsOverview</name>
    <message>
        <source>On</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Não permitido</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Em baixo</translation>
    </message>
    <message>
        <source>Power source</source>
        <translation>Fonte de alimentação</translation>
    </message>
    <message>
        <source>Power adapter</source>
        <translation>Adaptador de corrente</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Bateria</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>A carregar</translation>
    </message>
    <message>
        <source>Battery power</source>
        <translation>Bateria</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>Modo de baixo consumo</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Ligação</translation>
    </message>
    <message>
        <source>Checking connection…</source>
        <translation>A verificar a ligação…</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Fonte de entrada</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Tap to click</source>
        <translation>Tocar para clicar</translation>
    </message>
    <message>
        <source>Natural scrolling</source>
        <translation>Deslocamento natural</translation>
    </message>
    <message>
        <source>macOS Dock position</source>
        <translation>Posição do Dock do macOS</translation>
    </message>
    <message>
        <source>Dock position</source>
        <translation>Posição do Dock</translation>
    </message>
    <message>
        <source>Automatically hide Dock</source>
        <translation>Ocultar o Dock automaticamente</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliação</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Gravação do ecrã</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Localização</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não ligado</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Em cima</translation>
    </message>
</context>
<context>
    <name>SystemWorkspaceService</name>
    <message>
        <source>The file doesn’t exist.</source>
        <translation>O arquivo não existe.</translation>
    </message>
    <message>
        <source>The app refused the quit request. It may be waiting for confirmation.</source>
        <comment>Quit failure</comment>
        <translation>O app recusou o pedido para encerrar. Ele pode estar aguardando confirmação.</translation>
    </message>
    <message>
        <source>The app could not be activated. Try again.</source>
        <comment>Hide others</comment>
        <translation>Não foi possível ativar o app. Tente novamente.</translation>
    </message>
    <message>
        <source>The system refused to force quit the app.</source>
        <comment>Force quit failure</comment>
        <translation>O sistema recusou forçar o encerramento do app.</translation>
    </message>
</context>
<context>
    <name>morvick::ShortcutsCard</name>
    <message>
        <source>Your shortcuts</source>
        <translation>Seus atalhos</translation>
    </message>
    <message>
        <source>Click one to run it. Pin up to two to the Dock widget.</source>
        <translation>Clique em um para executá-lo. Fixe até dois no widget da Dock.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Search Shortcuts</source>
        <translation>Buscar atalhos</translation>
    </message>
    <message>
        <source>Open Shortcuts</source>
        <translation>Abrir Atalhos</translation>
    </message>
    <message>
        <source>New Shortcut</source>
        <translation>Novo atalho</translation>
    </message>
    <message>
        <source>Loading shortcuts…</source>
        <translation>Carregando atalhos…</translation>
    </message>
    <message>
        <source>No shortcuts yet. Create one in Shortcuts.</source>
        <translation>Ainda não há atalhos. Crie um em Atalhos.</translation>
    </message>
    <message>
        <source>No shortcuts match.</source>
        <translation>Nenhum atalho corresponde.</translation>
    </message>
    <message>
        <source>Runs the shortcut</source>
        <translation>Executa o atalho</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Remove from the Dock widget</source>
        <translation>Remover do widget da Dock</translation>
    </message>
    <message>
        <source>Pin to the Dock widget</source>
        <translation>Fixar no widget da Dock</translation>
    </message>
    <message>
        <source>Two shortcuts are pinned. Unpin one first.</source>
        <translation>Dois atalhos estão fixados. Desafixe um primeiro.</translation>
    </message>
    <message>
        <source>Run Shortcut</source>
        <translation>Executar atalho</translation>
    </message>
    <message>
        <source>Edit in Shortcuts</source>
        <translation>Editar em Atalhos</translation>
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
        <translation>Zerar</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Focus: %1 min</source>
        <translation>Foco: %1 min</translation>
    </message>
    <message>
        <source>Short break: %1 min</source>
        <translation>Pausa curta: %1 min</translation>
    </message>
    <message>
        <source>Long break: %1 min</source>
        <translation>Pausa longa: %1 min</translation>
    </message>
    <message>
        <source>Play a sound when it ends</source>
        <translation>Tocar um som ao terminar</translation>
    </message>
    <message>
        <source>Run a shortcut when focus starts</source>
        <translation>Executar um atalho ao iniciar o foco</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Start Focus</source>
        <translation>Iniciar foco</translation>
    </message>
    <message>
        <source>Focus sessions today: %1</source>
        <translation>Sessões de foco hoje: %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
</context>
<context>
    <name>TimerState</name>
    <message>
        <source>Focus</source>
        <translation>Foco</translation>
    </message>
    <message>
        <source>Short Break</source>
        <translation>Pausa curta</translation>
    </message>
    <message>
        <source>Long Break</source>
        <translation>Pausa longa</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
</context>
<context>
    <name>TimerTile</name>
    <message>
        <source>Start timer</source>
        <translation>Iniciar timer</translation>
    </message>
    <message>
        <source>Pause timer</source>
        <translation>Pausar timer</translation>
    </message>
    <message>
        <source>Reset timer</source>
        <translation>Zerar timer</translation>
    </message>
</context>
<context>
    <name>Translations</name>
    <message>
        <source>The %1 translation could not be loaded.</source>
        <translation>Não foi possível carregar a tradução %1.</translation>
    </message>
    <message>
        <source>The %1 translation could not be installed.</source>
        <translation>Não foi possível instalar a tradução %1.</translation>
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
    <message>
        <source>Nothing in “%1” was erased: it is a link, or a folder that is not yours alone.</source>
        <translation>Nada em “%1” foi apagado: é um link, ou uma pasta que não é só sua.</translation>
    </message>
</context>
<context>
    <name>TrashService</name>
    <message>
        <source>%1 of %2 items could not be moved to the Trash. %3</source>
        <translation>Não foi possível mover %1 de %2 itens para o Lixo. %3</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Esvaziar lixo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Tem certeza de que deseja apagar permanentemente os itens do lixo?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Não é possível desfazer esta ação.</translation>
    </message>
    <message>
        <source>Some items could not be deleted (%1). %2</source>
        <translation>Alguns itens não puderam ser apagados (%1). %2</translation>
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
    <name>VolumeTile</name>
    <message>
        <source>Output Volume</source>
        <comment>Audio</comment>
        <translation>Volume de saída</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <comment>Audio</comment>
        <translation>Volume controlado pelo dispositivo</translation>
    </message>
    <message>
        <source>Mute or Unmute</source>
        <translation>Silenciar ou reativar o som</translation>
    </message>
    <message>
        <source>Louder</source>
        <translation>Mais alto</translation>
    </message>
    <message>
        <source>Quieter</source>
        <translation>Mais baixo</translation>
    </message>
</context>
<context>
    <name>WiFi</name>
    <message>
        <source>Could not join this network. Move closer or try again.</source>
        <translation>Não foi possível ligar a esta rede. Aproxime-se ou tente novamente.</translation>
    </message>
    <message>
        <source>Could not join this network. Check the password and try again.</source>
        <translation>Não foi possível ligar a esta rede. Verifique a palavra-passe e tente novamente.</translation>
    </message>
    <message>
        <source>Wi-Fi could not be switched. Try again.</source>
        <translation>Não foi possível ligar ou desligar o Wi-Fi. Tente novamente.</translation>
    </message>
    <message>
        <source>Could not look for networks.</source>
        <translation>Não foi possível procurar redes.</translation>
    </message>
    <message>
        <source>This network signs in with more than a password. Join it once in the system&apos;s network settings.</source>
        <translation>Esta rede exige mais do que uma palavra-passe para entrar. Ligue-se a ela uma vez nas definições de rede do sistema.</translation>
    </message>
</context>
<context>
    <name>WindowManagementService</name>
    <message>
        <source>The app could not perform this window action.</source>
        <translation>A app não conseguiu realizar esta ação na janela.</translation>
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
        <translation>Restaura esta janela</translation>
    </message>
    <message>
        <source>Brings this window forward</source>
        <translation>Traz esta janela para a frente</translation>
    </message>
    <message numerus="yes">
        <source>%Ln windows</source>
        <comment>Window previews</comment>
        <translation>
            <numerusform>%Ln janela</numerusform>
            <numerusform>%Ln janelas</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for windows…</source>
        <translation>A procurar janelas…</translation>
    </message>
    <message>
        <source>No windows on this desktop</source>
        <translation>Nenhuma janela nesta secretária</translation>
    </message>
</context>
<context>
    <name>X11Workspace</name>
    <message>
        <source>The application has no window to bring forward.</source>
        <translation>O app não tem nenhuma janela para trazer para a frente.</translation>
    </message>
    <message>
        <source>The application does not run.</source>
        <translation>O app não está em execução.</translation>
    </message>
    <message>
        <source>The application has no window to close.</source>
        <translation>O app não tem nenhuma janela para fechar.</translation>
    </message>
    <message>
        <source>Only this user&apos;s applications can be ended.</source>
        <translation>Só é possível encerrar apps deste usuário.</translation>
    </message>
    <message>
        <source>The application is not installed.</source>
        <translation>O app não está instalado.</translation>
    </message>
    <message>
        <source>The application did not start.</source>
        <translation>O app não foi iniciado.</translation>
    </message>
    <message>
        <source>Nothing to open.</source>
        <translation>Nada para abrir.</translation>
    </message>
    <message>
        <source>No application opens &quot;%1&quot;.</source>
        <translation>Nenhum app abre &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No settings program is installed. Install your desktop&apos;s settings (GNOME Settings, KDE System Settings or the Xfce Settings Manager).</source>
        <translation>Nenhum programa de configurações está instalado. Instale as configurações do seu ambiente de trabalho (Configurações do GNOME, Configurações do sistema do KDE ou o Gestor de configurações do Xfce).</translation>
    </message>
</context>
<context>
    <name>Xcode action</name>
    <message>
        <source>%1 requested in %2</source>
        <translation>%1 solicitado em %2</translation>
    </message>
</context>
<context>
    <name>XcodeSession</name>
    <message>
        <source>Open a project in Xcode first.</source>
        <translation>Abra um projeto no Xcode primeiro.</translation>
    </message>
    <message>
        <source>Wait for Xcode to finish loading the project.</source>
        <translation>Aguarde o Xcode terminar de carregar o projeto.</translation>
    </message>
    <message>
        <source>The Xcode project changed. Refresh targets.</source>
        <translation>O projeto do Xcode mudou. Atualize os alvos.</translation>
    </message>
    <message>
        <source>Building…</source>
        <translation>Compilando…</translation>
    </message>
    <message>
        <source>Archiving…</source>
        <translation>Arquivando…</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Em execução</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Em pausa</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Trabalhando…</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
</context>
<context>
    <name>morvick::BrowserCard</name>
    <message>
        <source>Search Tabs</source>
        <translation>Pesquisar abas</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>Nova aba</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Connect to search open tabs across your browser windows.</source>
        <translation>Conecte para pesquisar as abas abertas em todas as janelas do navegador.</translation>
    </message>
    <message>
        <source>Enable JavaScript from Apple Events in your browser to control tab media.</source>
        <translation>Ative o JavaScript a partir de Apple Events no navegador para controlar a mídia das abas.</translation>
    </message>
    <message>
        <source>Search by title or address</source>
        <translation>Pesquisar por título ou endereço</translation>
    </message>
    <message>
        <source>Connect Browser</source>
        <translation>Conectar navegador</translation>
    </message>
    <message>
        <source>Pause Tab Media</source>
        <translation>Pausar mídia da aba</translation>
    </message>
    <message>
        <source>Play Tab Media</source>
        <translation>Reproduzir mídia da aba</translation>
    </message>
    <message>
        <source>Unmute Tab</source>
        <translation>Reativar som da aba</translation>
    </message>
    <message>
        <source>Mute Tab</source>
        <translation>Silenciar aba</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Fechar aba</translation>
    </message>
    <message>
        <source>No matching tabs</source>
        <translation>Nenhuma aba encontrada</translation>
    </message>
    <message>
        <source>Reopen Closed Tab</source>
        <translation>Reabrir aba fechada</translation>
    </message>
    <message>
        <source>New Private Window</source>
        <translation>Nova janela privada</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Definições do Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Definições</translation>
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
        <translation>Abrir ligação do evento</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarCard</name>
    <message>
        <source>Connecting…</source>
        <translation>A ligar…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Definições do Sistema</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Ligar Calendário</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Mostrar calendários</translation>
    </message>
    <message>
        <source>Show all calendars</source>
        <translation>Mostrar todos os calendários</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Ocultar eventos de dia inteiro</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Em atraso</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Lembretes</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Ligue os seus calendários para ver os eventos aqui.</translation>
    </message>
    <message>
        <source>Filter calendars</source>
        <translation>Filtrar calendários</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Novo evento</translation>
    </message>
    <message>
        <source>All calendars are hidden</source>
        <translation>Todos os calendários estão ocultos</translation>
    </message>
    <message>
        <source>No events or reminders on this day</source>
        <translation>Sem eventos nem lembretes neste dia</translation>
    </message>
    <message>
        <source>No events on this day</source>
        <translation>Sem eventos neste dia</translation>
    </message>
    <message>
        <source>See each day&apos;s reminders here too.</source>
        <translation>Veja aqui também os lembretes de cada dia.</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Agora</translation>
    </message>
    <message>
        <source>Up next</source>
        <translation>A seguir</translation>
    </message>
    <message>
        <source>No events or reminders today</source>
        <translation>Sem eventos nem lembretes hoje</translation>
    </message>
    <message>
        <source>Nothing else today</source>
        <translation>Mais nada hoje</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Amanhã</translation>
    </message>
    <message>
        <source>See today&apos;s reminders here too.</source>
        <translation>Veja aqui também os lembretes de hoje.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mês</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Calendar view</source>
        <translation>Vista do calendário</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Abrir Calendário</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Events appear here once Evolution Data Server runs.</source>
        <translation>Nenhum serviço de calendário está em execução neste computador. Os eventos aparecerão aqui quando o Evolution Data Server estiver em execução.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Definições</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarDeleteConfirmation</name>
    <message>
        <source>Delete this repeating event?</source>
        <translation>Apagar este evento repetido?</translation>
    </message>
    <message>
        <source>Delete this event?</source>
        <translation>Apagar este evento?</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Manter</translation>
    </message>
    <message>
        <source>All future events</source>
        <translation>Todos os eventos futuros</translation>
    </message>
    <message>
        <source>Only this event</source>
        <translation>Só este evento</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventEditor</name>
    <message>
        <source>Back to events</source>
        <translation>Voltar aos eventos</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Novo evento</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendário</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Título do evento</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Dia inteiro</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Fim</translation>
    </message>
    <message>
        <source>The event ends before it starts.</source>
        <translation>O evento termina antes de começar.</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Event link</source>
        <translation>Ligação do evento</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Changes apply only to this occurrence.</source>
        <translation>As alterações aplicam-se só a esta ocorrência.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Apagar evento</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar alterações</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Criar evento</translation>
    </message>
</context>
<context>
    <name>morvick::CalendarEventRow</name>
    <message>
        <source>Repeats</source>
        <translation>Repete</translation>
    </message>
    <message>
        <source>Open event link</source>
        <translation>Abrir ligação do evento</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation>Apagar evento</translation>
    </message>
    <message>
        <source>Read-only calendar</source>
        <translation>Calendário só de leitura</translation>
    </message>
    <message>
        <source>Delete event…</source>
        <translation>Apagar evento…</translation>
    </message>
</context>
<context>
    <name>morvick::ClaudeCodeSettingsSection</name>
    <message>
        <source>Morvick’s hooks in Claude Code’s settings report running sessions, questions and permission requests to the Dock. Your other hooks are kept.</source>
        <translation>Os hooks do Morvick nos ajustes do Claude Code informam ao Dock as sessões em andamento, perguntas e pedidos de permissão. Seus outros hooks são mantidos.</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não conectado</translation>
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
        <translation>Precisa de atualização</translation>
    </message>
    <message>
        <source>Update Hooks</source>
        <translation>Atualizar hooks</translation>
    </message>
    <message>
        <source>Remove Hooks</source>
        <translation>Remover hooks</translation>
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
        <translation>Ícone (padrão)</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Escolher pastas</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Mover para cima</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Mover para baixo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Adicionar pasta</translation>
    </message>
    <message>
        <source>Other…</source>
        <translation>Outra…</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Escolher uma pasta</translation>
    </message>
    <message>
        <source>Restore Default Folders</source>
        <translation>Repor as pastas predefinidas</translation>
    </message>
    <message>
        <source>Up to six folders.</source>
        <translation>Até seis pastas.</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardDateChip</name>
    <message>
        <source>Shows a calendar to pick the day</source>
        <translation>Mostra um calendário para escolher o dia</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardMonthPicker</name>
    <message>
        <source>Previous month</source>
        <translation>Mês anterior</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Próximo mês</translation>
    </message>
</context>
<context>
    <name>morvick::DockCardSearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Limpar pesquisa</translation>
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
        <translation>Histórico da área de transferência</translation>
    </message>
    <message>
        <source>Trash</source>
        <comment>Dock item</comment>
        <translation>Lixo</translation>
    </message>
    <message>
        <source>Apps</source>
        <comment>Default app folder name</comment>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Nothing copied yet</source>
        <translation>Nada copiado ainda</translation>
    </message>
    <message>
        <source>Spacer</source>
        <translation>Espaçador</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Em execução</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Não está em execução</translation>
    </message>
    <message>
        <source>Notifications: %1</source>
        <comment>Dock badge</comment>
        <translation>Notificações: %1</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Use Live Widget</source>
        <translation>Usar widget ao vivo</translation>
    </message>
</context>
<context>
    <name>morvick::FolderStackView</name>
    <message>
        <source>Open in Finder</source>
        <translation>Abrir no Finder</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Esta pasta está vazia</translation>
    </message>
    <message>
        <source>Open in File Manager</source>
        <translation>Abrir no Gestor de Ficheiros</translation>
    </message>
</context>
<context>
    <name>morvick::MonthCalendarView</name>
    <message>
        <source>Contains events</source>
        <translation>Tem eventos</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Mês anterior</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mês seguinte</translation>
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
    <message>
        <source>Classic</source>
        <translation>Clássico</translation>
    </message>
</context>
<context>
    <name>morvick::MusicPlayerCard</name>
    <message>
        <source>Playback position</source>
        <translation>Posição da reprodução</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aleatório</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Output Volume</source>
        <extracomment>Audio</extracomment>
        <translation>Volume de saída</translation>
    </message>
    <message>
        <source>Connect Player</source>
        <translation>Conectar reprodutor</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Definições</translation>
    </message>
    <message>
        <source>Cover unavailable. Try again.</source>
        <extracomment>Artwork failure</extracomment>
        <translation>Capa indisponível. Tente novamente.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desativado</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <extracomment>Audio</extracomment>
        <translation>Volume controlado pelo dispositivo</translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favoritar</translation>
    </message>
</context>
<context>
    <name>morvick::NetworkAccessWindow</name>
    <message>
        <source>Allow location access</source>
        <translation>Permitir acesso à localização</translation>
    </message>
    <message>
        <source>macOS needs location access to show nearby Wi-Fi network names.</source>
        <translation>O macOS precisa de acesso à localização para mostrar os nomes das redes Wi-Fi próximas.</translation>
    </message>
    <message>
        <source>Location access is enabled.</source>
        <translation>O acesso à localização está ativado.</translation>
    </message>
    <message>
        <source>Open the Wi-Fi banner to see nearby networks.</source>
        <translation>Abra o banner do Wi-Fi para ver as redes próximas.</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>Aguardando acesso à localização…</translation>
    </message>
    <message>
        <source>No permission dialog appeared. Open Location Settings and allow Morvick.</source>
        <translation>Nenhuma janela de permissão apareceu. Abra os Ajustes de Localização e permita o Morvick.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Ajustes de Localização…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Permitir localização</translation>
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
        <translation>Marca este lembrete como feito</translation>
    </message>
</context>
<context>
    <name>morvick::RemindersCard</name>
    <message>
        <source>Reminders</source>
        <translation>Lembretes</translation>
    </message>
    <message>
        <source>Open Reminders</source>
        <translation>Abrir Lembretes</translation>
    </message>
    <message>
        <source>See and add reminders without leaving your work.</source>
        <comment>Reminders</comment>
        <translation>Veja e adicione lembretes sem sair do que está a fazer.</translation>
    </message>
    <message>
        <source>Loading…</source>
        <comment>Reminders</comment>
        <translation>A carregar…</translation>
    </message>
    <message>
        <source>No open reminders</source>
        <comment>Reminders</comment>
        <translation>Sem lembretes por fazer</translation>
    </message>
    <message>
        <source>Add a reminder…</source>
        <translation>Adicionar um lembrete…</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Criar lembrete</translation>
    </message>
    <message>
        <source>All done</source>
        <translation>Tudo feito</translation>
    </message>
    <message>
        <source>%1 more in Reminders</source>
        <comment>Reminders</comment>
        <translation>Mais %1 nos Lembretes</translation>
    </message>
    <message>
        <source>Morvick shows your open reminders here and adds new ones to your default list.</source>
        <translation>O Morvick mostra aqui os seus lembretes por fazer e adiciona os novos à sua lista predefinida.</translation>
    </message>
    <message>
        <source>No calendar service is running on this computer. Reminders appear here once Evolution Data Server runs.</source>
        <translation>Nenhum serviço de calendário está em execução neste computador. Os lembretes aparecerão aqui quando o Evolution Data Server estiver em execução.</translation>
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
    <message>
        <source>Startup</source>
        <translation>Arranque</translation>
    </message>
    <message>
        <source>Start Morvick at login</source>
        <translation>Abrir o Morvick ao iniciar sessão</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in to your Mac.</source>
        <translation>Abre o Morvick automaticamente quando inicia sessão no Mac.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Morvick&apos;s language, independent of the system&apos;s.</source>
        <translation>O idioma do Morvick, independente do idioma do sistema.</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you sign in.</source>
        <translation>Abrir o Morvick automaticamente ao iniciar sessão.</translation>
    </message>
    <message>
        <source>Pin the Desktop’s Favourites</source>
        <translation>Fixar os Favoritos do Ambiente de Trabalho</translation>
    </message>
    <message>
        <source>Import Desktop Dock</source>
        <translation>Importar a dock do ambiente de trabalho</translation>
    </message>
    <message>
        <source>Open Morvick automatically when you log in.</source>
        <translation>Abre o Morvick automaticamente quando inicia sessão.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>No matching settings</source>
        <translation>Nenhum ajuste encontrado</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Procurar definições</translation>
    </message>
    <message>
        <source>Dock</source>
        <comment>Settings sidebar group</comment>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>Settings sidebar group</comment>
        <translation>Ferramentas</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Settings sidebar group</comment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Bring your pinned apps, folders and compatible Dock preferences into Morvick.</source>
        <translation>Traga as suas apps fixadas, pastas e preferências compatíveis da Dock para o Morvick.</translation>
    </message>
    <message>
        <source>Pin the applications your desktop keeps as favourites, as Morvick did at its first start.</source>
        <translation>Fixa as aplicações que o seu ambiente de trabalho guarda como favoritas, como o Morvick fez no primeiro arranque.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Limpar pesquisa</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsActionsCard</name>
    <message>
        <source>Quick settings</source>
        <translation>Definições rápidas</translation>
    </message>
    <message>
        <source>Choose up to three icons for the Dock.</source>
        <translation>Escolha até três ícones para o Dock.</translation>
    </message>
    <message>
        <source>More settings coming soon.</source>
        <translation>Mais definições em breve.</translation>
    </message>
</context>
<context>
    <name>morvick::SystemSettingsControlPanel</name>
    <message>
        <source>Wi-Fi Settings…</source>
        <translation>Definições de Wi-Fi…</translation>
    </message>
    <message>
        <source>Bluetooth Settings…</source>
        <translation>Definições de Bluetooth…</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Definições de som…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Definições do Sistema</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Checking status…</source>
        <translation>A verificar o estado…</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this Mac.</source>
        <translation>O Wi-Fi não está disponível neste Mac.</translation>
    </message>
    <message>
        <source>Wi-Fi is on</source>
        <translation>O Wi-Fi está ligado</translation>
    </message>
    <message>
        <source>Wi-Fi is off</source>
        <translation>O Wi-Fi está desligado</translation>
    </message>
    <message>
        <source>Allow location access to see nearby Wi-Fi networks.</source>
        <translation>Permita o acesso à localização para ver as redes Wi-Fi próximas.</translation>
    </message>
    <message>
        <source>Turn on Location Services to see nearby Wi-Fi networks.</source>
        <translation>Ative os Serviços de localização para ver as redes Wi-Fi próximas.</translation>
    </message>
    <message>
        <source>Location Settings…</source>
        <translation>Definições de localização…</translation>
    </message>
    <message>
        <source>Waiting for location access…</source>
        <translation>A aguardar o acesso à localização…</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Show networks</source>
        <translation>Mostrar redes</translation>
    </message>
    <message>
        <source>If no prompt appears, open Location Settings and allow Morvick.</source>
        <translation>Se nenhum pedido aparecer, abra as definições de localização e permita o Morvick.</translation>
    </message>
    <message>
        <source>Networks</source>
        <translation>Redes</translation>
    </message>
    <message>
        <source>Refresh networks</source>
        <translation>Atualizar redes</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Wi-Fi action</comment>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Wi-Fi action</comment>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>macOS is hiding network names. Check Morvick in Location Services.</source>
        <translation>O macOS está a ocultar os nomes das redes. Verifique o Morvick nos Serviços de localização.</translation>
    </message>
    <message>
        <source>The Wi-Fi networks nearby do not show their names.</source>
        <translation>As redes Wi-Fi próximas não mostram os seus nomes.</translation>
    </message>
    <message>
        <source>Looking for networks…</source>
        <translation>A procurar redes…</translation>
    </message>
    <message>
        <source>No nearby networks found.</source>
        <translation>Não foram encontradas redes próximas.</translation>
    </message>
    <message>
        <source>Network password</source>
        <translation>Palavra-passe da rede</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Bluetooth is on</source>
        <translation>O Bluetooth está ligado</translation>
    </message>
    <message>
        <source>Bluetooth is off</source>
        <translation>O Bluetooth está desligado</translation>
    </message>
    <message>
        <source>No paired devices.</source>
        <translation>Nenhum dispositivo emparelhado.</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não ligado</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>Bluetooth</comment>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>Bluetooth</comment>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Desligar dispositivo</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Ligar dispositivo</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>Desligar %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conectar %1</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>Select device</source>
        <comment>Sound output</comment>
        <translation>Selecionar dispositivo</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Dispositivo de saída</translation>
    </message>
    <message>
        <source>System Default</source>
        <comment>Sound output</comment>
        <translation>Predefinição do sistema</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Volume controlled by device</source>
        <translation>Volume controlado pelo dispositivo</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Definições</translation>
    </message>
    <message>
        <source>Wi-Fi is unavailable on this computer.</source>
        <translation>O Wi-Fi não está disponível neste computador.</translation>
    </message>
</context>
<context>
    <name>morvick::UpdatePanelWidget</name>
    <message>
        <source>%1%</source>
        <comment>Update download progress in per cent</comment>
        <translation>%1%</translation>
    </message>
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
    <message>
        <source>Any app in the dock can become a live widget. Shift-click a tile, or choose a widget from its menu.</source>
        <translation>Qualquer app na dock pode tornar-se um widget ao vivo. Clique com Shift num mosaico, ou escolha um widget no seu menu.</translation>
    </message>
    <message>
        <source>Your desktop</source>
        <translation>O seu ambiente de trabalho</translation>
    </message>
    <message>
        <source>Sound, calendars, Bluetooth and windows come from your desktop’s own services, as soon as they run. Nothing needs to be allowed first.</source>
        <translation>O som, os calendários, o Bluetooth e as janelas vêm dos serviços do seu ambiente de trabalho, assim que estes correm. Não é preciso permitir nada antes.</translation>
    </message>
    <message>
        <source>Widgets for calendars, mail and your music players show what those apps share with the desktop.</source>
        <translation>Os widgets de calendários, correio e leitores de música mostram o que essas apps partilham com o ambiente de trabalho.</translation>
    </message>
    <message>
        <source>Your dock is set up. Change anything later from its tray icon or in Settings.</source>
        <translation>A sua dock está pronta. Altere o que quiser mais tarde a partir do ícone na bandeja ou nas Definições.</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Acesso</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Experimentar</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Choose Mac access</source>
        <translation>Escolher acesso ao Mac</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Rever acesso</translation>
    </message>
    <message>
        <source>Connect apps</source>
        <translation>Ligar apps</translation>
    </message>
    <message>
        <source>A familiar Dock with live widgets for the apps you use every day.</source>
        <translation>Uma Dock familiar com widgets ao vivo para as apps que usa todos os dias.</translation>
    </message>
    <message>
        <source>A dock with live widgets for the apps you use every day.</source>
        <translation>Uma dock com widgets ao vivo para as apps que usa todos os dias.</translation>
    </message>
    <message>
        <source>Live widgets</source>
        <translation>Widgets ao vivo</translation>
    </message>
    <message>
        <source>Music, Calendar, browser tabs, Xcode builds and more, right in your Dock.</source>
        <translation>Música, Calendário, separadores do navegador, compilações do Xcode e mais, na sua Dock.</translation>
    </message>
    <message>
        <source>Music, calendars, browser tabs, terminals and more, right in your dock.</source>
        <translation>Música, calendários, separadores do navegador, terminais e mais, na sua dock.</translation>
    </message>
    <message>
        <source>Any edge, any display</source>
        <translation>Qualquer margem, qualquer ecrã</translation>
    </message>
    <message>
        <source>Bottom, top or sides, with its own position on every monitor.</source>
        <translation>Em baixo, em cima ou nos lados, com a sua posição em cada monitor.</translation>
    </message>
    <message>
        <source>Private by design</source>
        <translation>Privado por natureza</translation>
    </message>
    <message>
        <source>Access is optional, granted per app and checked without prompts.</source>
        <translation>O acesso é opcional, concedido por app e verificado sem pedidos.</translation>
    </message>
    <message>
        <source>Setup takes about a minute. You can change everything later in Settings.</source>
        <translation>A configuração demora cerca de um minuto. Pode alterar tudo mais tarde nas Definições.</translation>
    </message>
    <message>
        <source>Try a live widget</source>
        <translation>Experimente um widget ao vivo</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your Dock, with your style. The preview never changes your apps.</source>
        <translation>É exatamente assim que aparece na sua Dock, com o seu estilo. A pré-visualização nunca altera as suas apps.</translation>
    </message>
    <message>
        <source>This is exactly how it looks in your dock, with your style. The preview never changes your apps.</source>
        <translation>É exatamente assim que aparece na sua dock, com o seu estilo. A pré-visualização nunca altera as suas apps.</translation>
    </message>
    <message>
        <source>Option-click an app to switch between its icon and widgets.</source>
        <translation>Clique numa app com Option para alternar entre o ícone e os widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to switch between its icon and widgets.</source>
        <translation>Clique numa app com Shift para alternar entre o ícone e os widgets.</translation>
    </message>
    <message>
        <source>Click a widget to open its card with full controls.</source>
        <translation>Clique num widget para abrir o seu cartão com todos os controlos.</translation>
    </message>
    <message>
        <source>What Morvick uses on this desktop</source>
        <translation>O que o Morvick usa neste ambiente de trabalho</translation>
    </message>
    <message>
        <source>Your desktop asks no permission for most of what the dock does. Here is what Morvick reads and how it stands now; change it later in Settings.</source>
        <translation>O seu ambiente de trabalho não pede autorização para quase nada do que a dock faz. Eis o que o Morvick lê e o estado atual; altere-o mais tarde nas Definições.</translation>
    </message>
    <message>
        <source>Choose your Mac access</source>
        <translation>Escolha o acesso ao Mac</translation>
    </message>
    <message>
        <source>Morvick asks only for what a feature uses. Each item is optional and can be changed later in Settings → Integrations.</source>
        <translation>O Morvick só pede o que uma funcionalidade usa. Cada item é opcional e pode ser alterado mais tarde em Definições → Integrações.</translation>
    </message>
    <message>
        <source>Window control</source>
        <translation>Controlo de janelas</translation>
    </message>
    <message>
        <source>The window manager lets Morvick list, raise, minimise and arrange windows; your desktop asks no permission for it.</source>
        <translation>O gestor de janelas permite ao Morvick listar, trazer para a frente, minimizar e organizar janelas; o seu ambiente de trabalho não pede autorização para isso.</translation>
    </message>
    <message>
        <source>The window manager does not answer Morvick&apos;s window requests.</source>
        <translation>O gestor de janelas não responde aos pedidos de janelas do Morvick.</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Verificar de novo</translation>
    </message>
    <message>
        <source>Window pictures</source>
        <translation>Imagens das janelas</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>Window previews and the minimise animation read window pictures from the X server.</source>
        <translation>As pré-visualizações de janelas e a animação de minimizar leem as imagens das janelas do servidor X.</translation>
    </message>
    <message>
        <source>The X server refuses window pictures to Morvick, so previews show window titles only.</source>
        <translation>O servidor X recusa as imagens das janelas ao Morvick, por isso as pré-visualizações mostram só os títulos.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendário</translation>
    </message>
    <message>
        <source>Shows your events from the desktop&apos;s calendar server (Evolution Data Server) and creates or edits events only when you ask.</source>
        <translation>Mostra os seus eventos do servidor de calendários do ambiente de trabalho (Evolution Data Server) e só cria ou edita eventos quando pede.</translation>
    </message>
    <message>
        <source>The desktop&apos;s calendar server (Evolution Data Server) is not running. It starts with your calendar app; then your events show here.</source>
        <translation>O servidor de calendários do ambiente de trabalho (Evolution Data Server) não está a correr. Arranca com a sua app de calendário; depois os seus eventos aparecem aqui.</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message>
        <source>Manages windows, mirrors notification badges, pastes from Clipboard History and reads ChatGPT, Calculator and terminal windows.</source>
        <translation>Gere janelas, espelha os emblemas de notificações, cola do Histórico da área de transferência e lê janelas do ChatGPT, da Calculadora e de terminais.</translation>
    </message>
    <message>
        <source>Open Accessibility</source>
        <translation>Abrir Acessibilidade</translation>
    </message>
    <message>
        <source>In System Settings, turn on Morvick, then come back here.</source>
        <translation>Nas Definições do Sistema, ative o Morvick e depois volte aqui.</translation>
    </message>
    <message>
        <source>Open Settings…</source>
        <translation>Abrir Definições…</translation>
    </message>
    <message>
        <source>Allow Calendar</source>
        <translation>Permitir Calendário</translation>
    </message>
    <message>
        <source>Shows your events in the Calendar widget and creates or edits events only when you ask.</source>
        <translation>Mostra os seus eventos no widget Calendário e só cria ou edita eventos quando pede.</translation>
    </message>
    <message>
        <source>Location for Wi-Fi</source>
        <translation>Localização para Wi-Fi</translation>
    </message>
    <message>
        <source>macOS shows nearby Wi-Fi names only to apps with location access. Morvick never reads your coordinates.</source>
        <translation>O macOS só mostra os nomes das redes Wi-Fi próximas a apps com acesso à localização. O Morvick nunca lê as suas coordenadas.</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Permitir localização</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Acesso total ao disco</translation>
    </message>
    <message>
        <source>macOS keeps the Trash folder private. With access, the Trash fills and empties the instant you move something, like the native Dock; without it, Morvick asks Finder every second.</source>
        <translation>O macOS mantém a pasta do Lixo privada. Com acesso, o Lixo enche e esvazia no instante em que move algo, como na Dock nativa; sem ele, o Morvick pergunta ao Finder a cada segundo.</translation>
    </message>
    <message>
        <source>Open Full Disk Access…</source>
        <translation>Abrir Acesso total ao disco…</translation>
    </message>
    <message>
        <source>Turn on Morvick in the list. macOS may ask to reopen Morvick to apply it.</source>
        <translation>Ative o Morvick na lista. O macOS pode pedir para reabrir o Morvick para o aplicar.</translation>
    </message>
    <message>
        <source>Open Login Items…</source>
        <translation>Abrir Itens de início de sessão…</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Iniciar com a sessão</translation>
    </message>
    <message>
        <source>Allow Morvick in Login Items to finish enabling startup.</source>
        <translation>Permita o Morvick nos Itens de início de sessão para concluir a ativação.</translation>
    </message>
    <message>
        <source>Keeps your Dock ready every time you sign in.</source>
        <translation>Mantém a sua Dock pronta sempre que inicia sessão.</translation>
    </message>
    <message>
        <source>Keeps your dock ready every time you sign in.</source>
        <translation>Mantém a sua dock pronta sempre que inicia sessão.</translation>
    </message>
    <message>
        <source>%1 of %2 enabled</source>
        <comment>Welcome access progress</comment>
        <translation>%1 de %2 ativados</translation>
    </message>
    <message>
        <source>Updates automatically</source>
        <translation>Atualiza-se automaticamente</translation>
    </message>
    <message>
        <source>Location and Full Disk Access are not needed here: this desktop shows Wi-Fi names and the Trash to Morvick without asking. Checking access never shows a dialog.</source>
        <translation>A localização e o acesso total ao disco não são precisos aqui: este ambiente de trabalho mostra os nomes das redes Wi-Fi e o Lixo ao Morvick sem pedir. Verificar o acesso nunca mostra um diálogo.</translation>
    </message>
    <message>
        <source>Bluetooth is requested only when you open the Bluetooth panel. Checking access never shows a dialog.</source>
        <translation>O Bluetooth só é pedido quando abre o painel Bluetooth. Verificar o acesso nunca mostra um diálogo.</translation>
    </message>
    <message>
        <source>Connect the apps you use</source>
        <translation>Ligue as apps que usa</translation>
    </message>
    <message>
        <source>Music players, calendars and mail share what their widgets show with the desktop on their own, so they need nothing here. The coding agent connects through hooks on this computer.</source>
        <translation>Os leitores de música, os calendários e o correio partilham sozinhos com o ambiente de trabalho o que os widgets mostram, por isso não precisam de nada aqui. O agente de programação liga-se através de hooks neste computador.</translation>
    </message>
    <message>
        <source>Automation lets a widget talk to its app — play music, read tabs or create notes. macOS asks once per app, and only when you click Enable.</source>
        <translation>A automação permite a um widget falar com a sua app — tocar música, ler separadores ou criar notas. O macOS pergunta uma vez por app, e só quando clica em Ativar.</translation>
    </message>
    <message>
        <source>You&apos;re all set</source>
        <translation>Está tudo pronto</translation>
    </message>
    <message>
        <source>Morvick is in your Dock. A few things worth knowing:</source>
        <translation>O Morvick está na sua Dock. Algumas coisas a saber:</translation>
    </message>
    <message>
        <source>Morvick is on your desktop. A few things worth knowing:</source>
        <translation>O Morvick está no seu ambiente de trabalho. Algumas coisas a saber:</translation>
    </message>
    <message>
        <source>%1 apps connected</source>
        <comment>Welcome summary</comment>
        <translation>%1 apps ligadas</translation>
    </message>
    <message>
        <source>1 app connected</source>
        <comment>Welcome summary</comment>
        <translation>1 app ligada</translation>
    </message>
    <message>
        <source>No apps connected yet</source>
        <translation>Ainda não há apps ligadas</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <source>Not enabled</source>
        <translation>Não ativado</translation>
    </message>
    <message>
        <source>Option-click an app to cycle its widgets.</source>
        <translation>Clique numa app com Option para percorrer os widgets.</translation>
    </message>
    <message>
        <source>Shift-click an app to cycle its widgets.</source>
        <translation>Clique numa app com Shift para percorrer os widgets.</translation>
    </message>
    <message>
        <source>Right-click the Dock for position and settings.</source>
        <translation>Clique com o botão direito na Dock para a posição e as definições.</translation>
    </message>
    <message>
        <source>Right-click the dock for position and settings.</source>
        <translation>Clique com o botão direito na dock para a posição e as definições.</translation>
    </message>
    <message>
        <source>Drag apps, folders and files to pin them.</source>
        <translation>Arraste apps, pastas e ficheiros para os fixar.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the menu bar icon.</source>
        <translation>Abra as Definições a qualquer momento no ícone da barra de menus.</translation>
    </message>
    <message>
        <source>Open Settings anytime from the tray icon.</source>
        <translation>Abra as Definições a qualquer momento no ícone da área de notificação.</translation>
    </message>
</context>
<context>
    <name>ClipboardPaste</name>
    <message>
        <source>Choose a destination app before opening clipboard history.</source>
        <comment>Paste</comment>
        <translation>Escolha uma aplicação de destino antes de abrir o histórico da área de transferência.</translation>
    </message>
    <message>
        <source>Item copied. Allow Morvick in Accessibility, then select the item again to paste.</source>
        <comment>Paste permission</comment>
        <translation>Item copiado. Permita o Morvick em Acessibilidade e selecione o item novamente para colar.</translation>
    </message>
    <message>
        <source>Could not restore the destination app. The item remains copied.</source>
        <comment>Paste failure</comment>
        <translation>Não foi possível restaurar a aplicação de destino. O item continua copiado.</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardHistoryCard</name>
    <message>
        <source>Unpin item</source>
        <translation>Desafixar item</translation>
    </message>
    <message>
        <source>Pin item</source>
        <translation>Fixar item</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Apagar item</translation>
    </message>
    <message>
        <source>Clipboard History</source>
        <translation>Histórico da área de transferência</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Em pausa</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Pausar a captura</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Limpar o histórico não fixado</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Manter</translation>
    </message>
    <message>
        <source>Search clipboard</source>
        <translation>Pesquisar na área de transferência</translation>
    </message>
    <message>
        <source>Reset Saved History…</source>
        <translation>Repor o histórico guardado…</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Alt-click to copy only.</source>
        <translation>Clique para colar na aplicação anterior. Alt-clique para apenas copiar.</translation>
    </message>
    <message>
        <source>Click to paste in the previous app. Shift-click to copy only.</source>
        <translation>Clique para colar na aplicação anterior. Clique com Shift para apenas copiar.</translation>
    </message>
    <message>
        <source>Resume capture</source>
        <translation>Retomar a captura</translation>
    </message>
    <message>
        <source>No copied items</source>
        <translation>Nenhum item copiado</translation>
    </message>
    <message>
        <source>Copied text, files and images appear here.</source>
        <translation>O texto, os ficheiros e as imagens copiados aparecem aqui.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Sem resultados para “%1”</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Verifique a ortografia ou tente uma nova pesquisa.</translation>
    </message>
    <message>
        <source>Clear unpinned history?</source>
        <translation>Limpar o histórico não fixado?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Delete the saved history?</source>
        <translation>Apagar o histórico guardado?</translation>
    </message>
    <message>
        <source>The saved file and its key are deleted; what this card lists now is kept and saved afresh.</source>
        <translation>O ficheiro guardado e a sua chave são apagados; o que este cartão mostra agora é mantido e guardado de novo.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Pinned items stay. This can&apos;t be undone.</source>
        <translation>Os itens fixados ficam. Não é possível desfazer.</translation>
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
        <translation>Não é possível premir teclas neste ambiente de trabalho.</translation>
    </message>
    <message>
        <source>This key does not exist on the keyboard.</source>
        <translation>Esta tecla não existe no teclado.</translation>
    </message>
    <message>
        <source>The application is no longer in front.</source>
        <translation>A aplicação já não está em primeiro plano.</translation>
    </message>
</context>
<context>
    <name>JWLibrary</name>
    <message>
        <source>This passage is unavailable. Try again or open JW Library.</source>
        <comment>JW Bible</comment>
        <translation>Esta passagem não está disponível. Tente de novo ou abra o JW Library.</translation>
    </message>
    <message>
        <source>Daily text is unavailable. Try again or open the official page.</source>
        <comment>JW reading</comment>
        <translation>O texto diário não está disponível. Tente de novo ou abra a página oficial.</translation>
    </message>
    <message>
        <source>The page could not be read.</source>
        <translation>Não foi possível ler a página.</translation>
    </message>
    <message>
        <source>The server answered with an error.</source>
        <translation>O servidor respondeu com um erro.</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Carregando o texto diário…</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lido</translation>
    </message>
    <message>
        <source>Music videos are unavailable. Try again later.</source>
        <comment>JW music videos</comment>
        <translation>Os vídeos musicais não estão disponíveis. Tente de novo mais tarde.</translation>
    </message>
    <message>
        <source>Music videos</source>
        <comment>JW music videos</comment>
        <translation>Vídeos musicais</translation>
    </message>
    <message>
        <source>“%1” could not be played.</source>
        <comment>JW music videos</comment>
        <translation>Não foi possível reproduzir “%1”.</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>JW Library</source>
        <translation>JW Library</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Tocando</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inativo</translation>
    </message>
</context>
<context>
    <name>morvick::JWLibraryCard</name>
    <message>
        <source>Daily text</source>
        <translation>Texto diário</translation>
    </message>
    <message>
        <source>Bible</source>
        <translation>Bíblia</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Leitura</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Dia anterior</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Dia seguinte</translation>
    </message>
    <message>
        <source>Loading daily text…</source>
        <translation>Carregando o texto diário…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar de novo</translation>
    </message>
    <message>
        <source>Open online</source>
        <translation>Abrir online</translation>
    </message>
    <message>
        <source>Read in JW Library</source>
        <translation>Ler no JW Library</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livro</translation>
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
        <translation>Carregando a passagem…</translation>
    </message>
    <message>
        <source>Previous verse</source>
        <translation>Versículo anterior</translation>
    </message>
    <message>
        <source>Next verse</source>
        <translation>Próximo versículo</translation>
    </message>
    <message>
        <source>Meetings</source>
        <translation>Reuniões</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lido</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Marcar como lido</translation>
    </message>
    <message>
        <source>%1 %2:%3</source>
        <translation>%1 %2:%3</translation>
    </message>
    <message>
        <source>Music videos</source>
        <translation>Vídeos musicais</translation>
    </message>
</context>
<context>
    <name>Mail</name>
    <message>
        <source>Mail is unavailable.</source>
        <translation>O Mail não está disponível.</translation>
    </message>
    <message>
        <source>Open Mail to connect your mailboxes.</source>
        <comment>Mail</comment>
        <translation>Abra o Mail para conectar suas caixas de correio.</translation>
    </message>
    <message>
        <source>See messages</source>
        <translation>Ver mensagens</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Tudo em dia</translation>
    </message>
    <message>
        <source>%1 unread</source>
        <translation>%1 não lidas</translation>
    </message>
    <message>
        <source>No subject</source>
        <comment>Mail</comment>
        <translation>Sem assunto</translation>
    </message>
    <message>
        <source>Connect Mail to view your mailboxes and recent messages.</source>
        <comment>Mail</comment>
        <translation>Conecte o Mail para ver suas caixas de correio e mensagens recentes.</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <comment>Mail</comment>
        <translation>Caixas de correio</translation>
    </message>
</context>
<context>
    <name>morvick::EmailCard</name>
    <message>
        <source>Mailboxes</source>
        <translation>Caixas de correio</translation>
    </message>
    <message>
        <source>New Email</source>
        <translation>Novo e-mail</translation>
    </message>
    <message>
        <source>Mail view</source>
        <translation>Vista do Mail</translation>
    </message>
    <message>
        <source>Connect Mail</source>
        <translation>Conectar o Mail</translation>
    </message>
    <message>
        <source>Open Mail</source>
        <translation>Abrir o Mail</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>No messages in this mailbox.</source>
        <translation>Nenhuma mensagem nesta caixa.</translation>
    </message>
    <message>
        <source>Open in Mail</source>
        <translation>Abrir no Mail</translation>
    </message>
    <message>
        <source>Reply in Mail</source>
        <translation>Responder no Mail</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Assunto</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Review and send in your email app.</source>
        <translation>Revise e envie no seu aplicativo de e-mail.</translation>
    </message>
    <message>
        <source>Continue in Email</source>
        <translation>Continuar no e-mail</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lida</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Não lida</translation>
    </message>
    <message>
        <source>Could not open the email: %1</source>
        <translation>Não foi possível abrir o e-mail: %1</translation>
    </message>
</context>
<context>
    <name>TerminalActivity</name>
    <message>
        <source>Shell ready</source>
        <translation>Shell pronto</translation>
    </message>
    <message>
        <source>No open windows</source>
        <translation>Nenhuma janela aberta</translation>
    </message>
    <message>
        <source>Terminal closed</source>
        <translation>Terminal fechado</translation>
    </message>
    <message>
        <source>Open the terminal to start a session.</source>
        <translation>Abra o terminal para iniciar uma sessão.</translation>
    </message>
    <message>
        <source>Activity unavailable</source>
        <translation>Atividade indisponível</translation>
    </message>
    <message>
        <source>No command running</source>
        <translation>Nenhum comando em execução</translation>
    </message>
</context>
<context>
    <name>DeveloperCard</name>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
</context>
<context>
    <name>TerminalActivityCard</name>
    <message>
        <source>Terminal activity</source>
        <translation>Atividade do terminal</translation>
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
        <translation>Abre o projeto</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Projetos recentes</translation>
    </message>
    <message>
        <source>Open a folder in %1</source>
        <translation>Abra uma pasta no %1</translation>
    </message>
    <message>
        <source>Click one to open it in %1.</source>
        <translation>Clique em um para abri-lo no %1.</translation>
    </message>
    <message>
        <source>Search Projects</source>
        <translation>Pesquisar projetos</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>Loading projects…</source>
        <translation>Carregando projetos…</translation>
    </message>
    <message>
        <source>No projects match.</source>
        <translation>Nenhum projeto corresponde.</translation>
    </message>
    <message>
        <source>No recent projects. Open a folder in %1 and it shows up here.</source>
        <translation>Nenhum projeto recente. Abra uma pasta no %1 e ela aparecerá aqui.</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir projeto</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Mostrar em Arquivos</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>Abrir no Terminal</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar caminho</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>in %1 sec.</source>
        <translation>em %1 s</translation>
    </message>
    <message>
        <source>in %1 hr.</source>
        <translation>em %1 h</translation>
    </message>
    <message>
        <source>in %1 d.</source>
        <translation>em %1 d</translation>
    </message>
    <message>
        <source>in %1 wk.</source>
        <translation>em %1 sem.</translation>
    </message>
    <message>
        <source>in %1 mo.</source>
        <translation>em %1 meses</translation>
    </message>
    <message>
        <source>in %1 yr.</source>
        <translation>em %1 ano(s)</translation>
    </message>
    <message>
        <source>in %1 min.</source>
        <translation>em %1 min</translation>
    </message>
    <message>
        <source>%1 sec. ago</source>
        <translation>há %1 s</translation>
    </message>
    <message>
        <source>%1 min. ago</source>
        <translation>há %1 min</translation>
    </message>
    <message>
        <source>%1 hr. ago</source>
        <translation>há %1 h</translation>
    </message>
    <message>
        <source>%1 d. ago</source>
        <translation>há %1 d</translation>
    </message>
    <message>
        <source>%1 wk. ago</source>
        <translation>há %1 sem.</translation>
    </message>
    <message>
        <source>%1 mo. ago</source>
        <translation>há %1 meses</translation>
    </message>
    <message>
        <source>%1 yr. ago</source>
        <translation>há %1 anos</translation>
    </message>
</context>
<context>
    <name>ChatActivity</name>
    <message>
        <source>Completed</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Needs your attention</source>
        <translation>Precisa da sua atenção</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
    <message>
        <source>Recent chat</source>
        <translation>Conversa recente</translation>
    </message>
</context>
<context>
    <name>ActiveChat</name>
    <message>
        <source>Current chat</source>
        <translation>Conversa atual</translation>
    </message>
</context>
<context>
    <name>NativeChat</name>
    <message>
        <source>Open the ChatGPT app to connect.</source>
        <translation>Abra o app ChatGPT para conectar.</translation>
    </message>
    <message>
        <source>Allow Accessibility to read the open ChatGPT app.</source>
        <translation>Permita a Acessibilidade para ler o app ChatGPT aberto.</translation>
    </message>
    <message>
        <source>ChatGPT did not expose a readable window. Show its main window and try again.</source>
        <translation>O ChatGPT não expôs uma janela legível. Mostre a janela principal e tente novamente.</translation>
    </message>
    <message>
        <source>This conversation is unavailable. Refresh the ChatGPT sidebar.</source>
        <translation>Esta conversa não está disponível. Atualize a barra lateral do ChatGPT.</translation>
    </message>
</context>
<context>
    <name>AskChatGPT</name>
    <message>
        <source>Allow Morvick in Accessibility to send prompts to ChatGPT.</source>
        <translation>Permita o Morvick em Acessibilidade para enviar prompts ao ChatGPT.</translation>
    </message>
    <message>
        <source>ChatGPT did not come forward. Try again.</source>
        <translation>O ChatGPT não veio para a frente. Tente novamente.</translation>
    </message>
    <message>
        <source>ChatGPT did not open a new chat, so the prompt was not sent.</source>
        <translation>O ChatGPT não abriu uma nova conversa, então o prompt não foi enviado.</translation>
    </message>
</context>
<context>
    <name>ChatGPTTile</name>
    <message>
        <source>Waiting for you</source>
        <translation>Aguardando você</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>Escrevendo…</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Resposta pronta</translation>
    </message>
    <message>
        <source>Needs Accessibility</source>
        <translation>Requer Acessibilidade</translation>
    </message>
    <message>
        <source>Show its window</source>
        <translation>Mostre a janela</translation>
    </message>
    <message>
        <source>Not open</source>
        <translation>Não está aberto</translation>
    </message>
    <message>
        <source>Last chat</source>
        <translation>Última conversa</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponível</translation>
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
        <translation>Pergunte ao ChatGPT…</translation>
    </message>
    <message>
        <source>Send to ChatGPT</source>
        <translation>Enviar ao ChatGPT</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Opens a new chat in ChatGPT and sends it.</source>
        <translation>Abre uma nova conversa no ChatGPT e a envia.</translation>
    </message>
    <message>
        <source>Connect to the %1 app running on this computer.</source>
        <translation>Conecte-se ao app %1 aberto neste computador.</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Conectar %1</translation>
    </message>
    <message>
        <source>No chats in progress</source>
        <translation>Nenhuma conversa em andamento</translation>
    </message>
    <message>
        <source>Chat status unavailable</source>
        <translation>Estado das conversas indisponível</translation>
    </message>
    <message>
        <source>%1 is waiting for you</source>
        <translation>%1 está esperando por você</translation>
    </message>
    <message>
        <source>Writing a response…</source>
        <translation>Escrevendo uma resposta…</translation>
    </message>
    <message>
        <source>Working on it…</source>
        <translation>Trabalhando nisso…</translation>
    </message>
    <message>
        <source>Response ready</source>
        <translation>Resposta pronta</translation>
    </message>
    <message>
        <source>Answer in %1</source>
        <translation>Responder no %1</translation>
    </message>
    <message>
        <source>Read the answer</source>
        <translation>Ler a resposta</translation>
    </message>
    <message>
        <source>Open chat</source>
        <translation>Abrir conversa</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Abrir %1</translation>
    </message>
    <message>
        <source>Ask ChatGPT</source>
        <translation>Pergunte ao ChatGPT</translation>
    </message>
    <message>
        <source>Send as New Chat</source>
        <translation>Enviar como nova conversa</translation>
    </message>
</context>
<context>
    <name>morvick::MinimizeSettingsSection</name>
    <message>
        <source>Minimize windows into their Dock tile</source>
        <translation>Minimizar as janelas para o respetivo ícone na Dock</translation>
    </message>
    <message>
        <source>A window you minimize flies into its application&apos;s tile, however you minimize it.</source>
        <translation>Uma janela que minimiza voa para o ícone da sua aplicação, seja qual for a forma como a minimiza.</translation>
    </message>
</context>
<context>
    <name>morvick::AppearanceSettingsPage</name>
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
        <source>Display %1</source>
        <translation>Ecrã %1</translation>
    </message>
    <message>
        <source>Uses the desktop&apos;s own colors and follows its accessibility settings.</source>
        <translation>Usa as cores do próprio ambiente de trabalho e segue as suas definições de acessibilidade.</translation>
    </message>
    <message>
        <source>Applies to the Dock, widgets and their panels.</source>
        <translation>Aplica-se à Dock, aos widgets e aos seus painéis.</translation>
    </message>
    <message>
        <source>Default position</source>
        <translation>Posição predefinida</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Icon size</source>
        <translation>Tamanho dos ícones</translation>
    </message>
    <message>
        <source>Magnification</source>
        <translation>Ampliação</translation>
    </message>
    <message>
        <source>Icons and widgets grow as the pointer passes over them.</source>
        <translation>Os ícones e widgets crescem quando o ponteiro passa por cima.</translation>
    </message>
    <message>
        <source>Magnification amount</source>
        <translation>Nível de ampliação</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>Dock style</source>
        <translation>Estilo da Dock</translation>
    </message>
    <message>
        <source>Desktop</source>
        <comment>Dock style that follows the desktop</comment>
        <translation>Ambiente de trabalho</translation>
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
        <translation>Cor da Dock</translation>
    </message>
    <message>
        <source>Highlights in widgets and cards. Settings and the tray icon use Morvick colors.</source>
        <translation>Destaques nos widgets e cartões. As definições e o ícone da bandeja usam as cores do Morvick.</translation>
    </message>
    <message>
        <source>Desktop accent</source>
        <translation>Destaque do ambiente de trabalho</translation>
    </message>
    <message>
        <source>Custom color</source>
        <translation>Cor personalizada</translation>
    </message>
    <message>
        <source>Position on screen</source>
        <translation>Posição no ecrã</translation>
    </message>
    <message>
        <source>Its own position, or the default.</source>
        <translation>A sua própria posição, ou a predefinida.</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Usar predefinição</translation>
    </message>
    <message>
        <source>Screen inset</source>
        <translation>Margem do ecrã</translation>
    </message>
    <message>
        <source>Distance between the Dock and the edge of the screen.</source>
        <translation>Distância entre a Dock e a margem do ecrã.</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Ecrãs</translation>
    </message>
    <message>
        <source>Show Morvick on %1</source>
        <comment>Display toggle</comment>
        <translation>Mostrar o Morvick em %1</translation>
    </message>
    <message>
        <source>Morvick leaves the displays you turn off, and reserves no space there.</source>
        <translation>O Morvick sai dos ecrãs que desativar e não reserva espaço neles.</translation>
    </message>
</context>
<context>
    <name>morvick::BehaviorSettingsPage</name>
    <message>
        <source>Like a desktop panel: maximized and tiled windows stop at Morvick. Full-screen windows are unaffected.</source>
        <translation>Como um painel do ambiente de trabalho: as janelas maximizadas e lado a lado param no Morvick. As janelas em ecrã completo não são afetadas.</translation>
    </message>
    <message>
        <source>The Dock hides while the window in front touches it, and in full screen. It returns when the pointer reaches the edge.</source>
        <translation>A Dock esconde-se enquanto a janela da frente lhe toca e em ecrã completo. Volta quando o ponteiro chega à margem.</translation>
    </message>
    <message>
        <source>Windows can go under the Dock.</source>
        <translation>As janelas podem ficar por baixo da Dock.</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>Automatically hide and show the Dock</source>
        <translation>Ocultar e mostrar a Dock automaticamente</translation>
    </message>
    <message>
        <source>The Dock slides away and returns when the pointer reaches the screen edge.</source>
        <translation>A Dock desliza para fora e volta quando o ponteiro chega à margem do ecrã.</translation>
    </message>
    <message>
        <source>Show indicators for open applications</source>
        <translation>Mostrar indicadores das aplicações abertas</translation>
    </message>
    <message>
        <source>A dot under each app that is running.</source>
        <translation>Um ponto por baixo de cada app em execução.</translation>
    </message>
    <message>
        <source>Show window previews</source>
        <translation>Mostrar pré-visualizações de janelas</translation>
    </message>
    <message>
        <source>Resting the pointer on an open app shows its windows on this desktop; click one to bring it forward. Morvick captures them only while the preview is open.</source>
        <translation>Deixar o ponteiro sobre uma app aberta mostra as suas janelas nesta área de trabalho; clique numa para a trazer para a frente. O Morvick só as captura enquanto a pré-visualização está aberta.</translation>
    </message>
    <message>
        <source>Screen recording needed</source>
        <translation>É necessária a gravação do ecrã</translation>
    </message>
    <message>
        <source>Allow Morvick to record the screen in Settings → Privacy.</source>
        <translation>Permita que o Morvick grave o ecrã em Definições → Privacidade.</translation>
    </message>
    <message>
        <source>Allow window previews</source>
        <translation>Permitir pré-visualizações</translation>
    </message>
    <message>
        <source>Desktop dock</source>
        <translation>Dock do ambiente de trabalho</translation>
    </message>
    <message>
        <source>Show the desktop&apos;s own dock alongside Morvick</source>
        <translation>Mostrar a dock do ambiente de trabalho ao lado do Morvick</translation>
    </message>
    <message>
        <source>Restore the desktop&apos;s dock when quitting</source>
        <translation>Repor a dock do ambiente de trabalho ao sair</translation>
    </message>
    <message>
        <source>Turn off to keep the desktop&apos;s dock hiding after quitting. It can still appear at the screen edge.</source>
        <translation>Desative para manter a dock do ambiente de trabalho oculta depois de sair. Pode ainda aparecer na margem do ecrã.</translation>
    </message>
    <message>
        <source>Desktop settings</source>
        <translation>Definições do ambiente de trabalho</translation>
    </message>
    <message>
        <source>Window minimizing effects are managed by the desktop. These settings apply to Morvick only.</source>
        <translation>Os efeitos de minimização das janelas são geridos pelo ambiente de trabalho. Estas definições aplicam-se só ao Morvick.</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Abrir…</translation>
    </message>
    <message>
        <source>Window Management</source>
        <translation>Gestão de janelas</translation>
    </message>
    <message>
        <source>When a window reaches the Dock</source>
        <translation>Quando uma janela chega à Dock</translation>
    </message>
    <message>
        <source>Reserve space</source>
        <translation>Reservar espaço</translation>
    </message>
    <message>
        <source>Hide the Dock</source>
        <translation>Ocultar a Dock</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Não fazer nada</translation>
    </message>
    <message>
        <source>Paused while the Dock automatically hides.</source>
        <translation>Em pausa enquanto a Dock se oculta automaticamente.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>É necessária a acessibilidade</translation>
    </message>
    <message>
        <source>Allow Morvick to move windows in Settings → Accessibility.</source>
        <translation>Permita que o Morvick mova janelas em Definições → Acessibilidade.</translation>
    </message>
    <message>
        <source>Allow window management</source>
        <translation>Permitir gestão de janelas</translation>
    </message>
    <message>
        <source>Apps Morvick never resizes</source>
        <translation>Apps que o Morvick nunca redimensiona</translation>
    </message>
    <message>
        <source>For apps that undo the adjustment. Their windows can still go under the Dock.</source>
        <translation>Para apps que desfazem o ajuste. As suas janelas podem ainda ficar por baixo da Dock.</translation>
    </message>
    <message>
        <source>Add App…</source>
        <translation>Adicionar app…</translation>
    </message>
    <message>
        <source>Enable animations</source>
        <translation>Ativar animações</translation>
    </message>
    <message>
        <source>Disabling animations keeps magnification instant. Reduced motion is always respected.</source>
        <translation>Desativar as animações mantém a ampliação instantânea. A redução de movimento é sempre respeitada.</translation>
    </message>
    <message>
        <source>Animate opening applications</source>
        <translation>Animar a abertura de aplicações</translation>
    </message>
    <message>
        <source>An app&apos;s icon bounces while it opens.</source>
        <translation>O ícone de uma app salta enquanto ela abre.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Aplicações (*.desktop)</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animações</translation>
    </message>
</context>
<context>
    <name>XcodeViews</name>
    <message>
        <source>Select Target</source>
        <translation>Selecionar alvo</translation>
    </message>
    <message>
        <source>Connect Xcode</source>
        <translation>Conectar o Xcode</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projeto</translation>
    </message>
    <message>
        <source>Follow Xcode&apos;s active project</source>
        <translation>Seguir o projeto ativo do Xcode</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Esquema</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Build succeeded</source>
        <translation>Compilação concluída</translation>
    </message>
    <message>
        <source>Build failed</source>
        <translation>A compilação falhou</translation>
    </message>
    <message>
        <source>Show Controls</source>
        <translation>Mostrar controles</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Developer Actions</source>
        <translation>Ações de desenvolvimento</translation>
    </message>
    <message>
        <source>Uses the active project, scheme and destination in Xcode.</source>
        <translation>Usa o projeto, o esquema e o destino ativos no Xcode.</translation>
    </message>
    <message>
        <source>Uses the project chosen above, with its active scheme and destination.</source>
        <translation>Usa o projeto escolhido acima, com o esquema e o destino ativos.</translation>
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
        <translation>Continuar no Notas</translation>
    </message>
    <message>
        <source>Save in Morvick&apos;s Notes</source>
        <translation>Guardar nas notas do Morvick</translation>
    </message>
    <message>
        <source>Morvick&apos;s notes file could not be read, so the note was not added.</source>
        <translation>Não foi possível ler o ficheiro de notas do Morvick, por isso a nota não foi adicionada.</translation>
    </message>
    <message>
        <source>The note could not be saved in Morvick&apos;s notes file.</source>
        <translation>Não foi possível guardar a nota no ficheiro de notas do Morvick.</translation>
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
        <translation>Registe uma ideia. A primeira linha torna-se o título.</translation>
    </message>
    <message>
        <source>Notes are kept in Morvick&apos;s own notes file.</source>
        <translation>As notas ficam no ficheiro de notas do próprio Morvick.</translation>
    </message>
    <message>
        <source>Note saved</source>
        <comment>Draft saved</comment>
        <translation>Nota guardada</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>A guardar…</translation>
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
        <translation>Escolha uma app</translation>
    </message>
    <message>
        <source>Preview %1</source>
        <comment>Welcome app preview</comment>
        <translation>Pré-visualizar %1</translation>
    </message>
    <message>
        <source>More apps</source>
        <translation>Mais apps</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Show app icon</source>
        <translation>Mostrar ícone da app</translation>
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
        <translation>Passo %1 de %2</translation>
    </message>
</context>
<context>
    <name>morvick::WelcomePreviewDock</name>
    <message>
        <source>App icon</source>
        <translation>Ícone da app</translation>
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
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Não instalada</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Rever acesso</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Abrir e ativar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Ligações a apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Mostrar apps não instaladas</translation>
    </message>
</context>
<context>
    <name>morvick::JWMusicVideoSection</name>
    <message>
        <source>Playback position</source>
        <translation>Posição da reprodução</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Aleatório</translation>
    </message>
    <message>
        <source>Previous Track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Play or Pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next Track</source>
        <translation>Próxima faixa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Search music videos</source>
        <translation>Buscar vídeos musicais</translation>
    </message>
    <message>
        <source>No music videos match your search.</source>
        <translation>Nenhum vídeo musical corresponde à sua busca.</translation>
    </message>
    <message>
        <source>Loading music videos…</source>
        <translation>Carregando vídeos musicais…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar de novo</translation>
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
        <translation>Microfone ligado</translation>
    </message>
    <message>
        <source>Muted (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Silenciado (estimado)</translation>
    </message>
    <message>
        <source>Mic on (estimated)</source>
        <comment>Meeting widget</comment>
        <translation>Microfone ligado (estimado)</translation>
    </message>
    <message>
        <source>Allow Morvick in Accessibility to control the microphone in %1.</source>
        <comment>Meeting widget</comment>
        <translation>Permita o Morvick em Acessibilidade para controlar o microfone no %1.</translation>
    </message>
    <message>
        <source>Zoom's microphone control was not found. Is a meeting open?</source>
        <comment>Meeting widget</comment>
        <translation>O controlo do microfone do Zoom não foi encontrado. Há uma reunião aberta?</translation>
    </message>
</context>
<context>
    <name>MeetingControls</name>
    <message>
        <source>Mute or unmute</source>
        <translation>Silenciar ou reativar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Reativar som</translation>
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
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
    <message>
        <source>Mutes or unmutes the call</source>
        <translation>Silencia ou reativa a chamada</translation>
    </message>
    <message>
        <source>Just started</source>
        <comment>Meeting duration</comment>
        <translation>Acabou de começar</translation>
    </message>
    <message>
        <source>New messages</source>
        <comment>Meeting widget</comment>
        <translation>Novas mensagens</translation>
    </message>
    <message>
        <source>1 new message</source>
        <comment>Meeting widget</comment>
        <translation>1 mensagem nova</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <comment>Meeting widget</comment>
        <translation>%1 mensagens novas</translation>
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
        <translation>%1 h e %2 min</translation>
    </message>
</context>
<context>
    <name>MeetingTile</name>
    <message>
        <source>Join</source>
        <comment>Join a meeting; short, on a small button</comment>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>Em chamada</translation>
    </message>
    <message>
        <source>No meeting</source>
        <translation>Sem reunião</translation>
    </message>
    <message>
        <source>No upcoming meetings</source>
        <translation>Sem reuniões próximas</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <comment>Event</comment>
        <translation>Evento sem título</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <comment>Calendar countdown</comment>
        <translation>faltam %1 min</translation>
    </message>
    <message>
        <source>Join on %1</source>
        <comment>Join a meeting</comment>
        <translation>Entrar no %1</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Meeting</source>
        <translation>Reunião</translation>
    </message>
    <message>
        <source>The microphone uses Zoom's Meeting menu, so Morvick needs Accessibility.</source>
        <translation>O microfone usa o menu Reunião do Zoom, por isso o Morvick precisa de Acessibilidade.</translation>
    </message>
    <message>
        <source>The microphone brings Zoom forward and uses its Alt+A shortcut.</source>
        <translation>O microfone traz o Zoom para a frente e usa o atalho Alt+A.</translation>
    </message>
    <message>
        <source>Morvick sees when Teams opens or closes the microphone, as it does when muting.</source>
        <translation>O Morvick vê quando o Teams abre ou fecha o microfone, como faz ao silenciar.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its ⌘⇧M shortcut.</source>
        <translation>O microfone traz o Teams para a frente e usa o atalho ⌘⇧M.</translation>
    </message>
    <message>
        <source>The microphone brings Teams forward and uses its Ctrl+Shift+M shortcut.</source>
        <translation>O microfone traz o Teams para a frente e usa o atalho Ctrl+Shift+M.</translation>
    </message>
    <message>
        <source>Morvick can’t see whether Teams is muted.</source>
        <translation>O Morvick não consegue ver se o Teams está silenciado.</translation>
    </message>
    <message>
        <source>On a call</source>
        <translation>Em chamada</translation>
    </message>
    <message>
        <source>No meeting right now</source>
        <translation>Nenhuma reunião agora</translation>
    </message>
    <message>
        <source>Join a call in %1 and its controls show up here.</source>
        <translation>Entre numa chamada no %1 e os controlos aparecem aqui.</translation>
    </message>
    <message>
        <source>Show Meeting</source>
        <translation>Mostrar reunião</translation>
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
        <translation>Versão %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>About version</comment>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>A place for everything you open.</source>
        <translation>Um lugar para tudo o que você abre.</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Recursos</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Falar com o suporte</translation>
    </message>
    <message>
        <source>Software Updates</source>
        <translation>Atualizações de software</translation>
    </message>
    <message>
        <source>Automatically check for updates</source>
        <translation>Procurar atualizações automaticamente</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Verificar agora</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
</context>
<context>
    <name>morvick::ApplicationsSettingsPage</name>
    <message>
        <source>Remove from Dock</source>
        <translation>Remover do Dock</translation>
    </message>
    <message>
        <source>Add applications…</source>
        <translation>Adicionar aplicativos…</translation>
    </message>
    <message>
        <source>Applications (*.desktop *.app)</source>
        <translation>Aplicativos (*.desktop *.app)</translation>
    </message>
    <message>
        <source>Add folder…</source>
        <translation>Adicionar pasta…</translation>
    </message>
    <message>
        <source>Add file…</source>
        <translation>Adicionar arquivo…</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>Show running applications</source>
        <translation>Mostrar aplicativos abertos</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them, like the macOS Dock.</source>
        <translation>Os apps que você abre aparecem no Dock até você encerrá-los, como no Dock do macOS.</translation>
    </message>
    <message>
        <source>Apps you open appear in the Dock until you quit them.</source>
        <translation>Os apps que você abre aparecem no Dock até você encerrá-los.</translation>
    </message>
    <message>
        <source>Show recent apps</source>
        <translation>Mostrar apps recentes</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock, like the macOS Dock.</source>
        <translation>Os três últimos apps que você encerrou ficam no fim do Dock, como no Dock do macOS.</translation>
    </message>
    <message>
        <source>The three apps you quit most recently stay at the end of the Dock.</source>
        <translation>Os três últimos apps que você encerrou ficam no fim do Dock.</translation>
    </message>
    <message>
        <source>Add apps</source>
        <translation>Adicionar apps</translation>
    </message>
    <message>
        <source>Or drag an app to the Dock to pin it. Right-click an app to organize it.</source>
        <translation>Ou arraste um app para o Dock para fixá-lo. Clique com o botão direito num app para organizá-lo.</translation>
    </message>
    <message>
        <source>Add Clock</source>
        <translation>Adicionar Relógio</translation>
    </message>
    <message>
        <source>Pinned applications</source>
        <translation>Aplicativos fixados</translation>
    </message>
    <message>
        <source>Drag icons in the Dock to change their order.</source>
        <translation>Arraste os ícones no Dock para mudar a ordem.</translation>
    </message>
    <message>
        <source>No pinned apps yet. Drag an app to the Dock to keep it there.</source>
        <translation>Ainda não há apps fixados. Arraste um app para o Dock para mantê-lo ali.</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <translation>Pastas e arquivos</translation>
    </message>
    <message>
        <source>They sit after the separator, on the Trash side.</source>
        <translation>Ficam depois do separador, do lado do Lixo.</translation>
    </message>
    <message>
        <source>App folders</source>
        <translation>Pastas de apps</translation>
    </message>
    <message>
        <source>A folder of apps sits beside your folders in the Dock. Click it to fan its apps out; drop an app on it to add the app.</source>
        <translation>Uma pasta de apps fica ao lado das suas pastas no Dock. Clique nela para abrir seus apps em leque; solte um app nela para adicioná-lo.</translation>
    </message>
    <message>
        <source>New App Folder</source>
        <translation>Nova pasta de apps</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nome da pasta</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Remover pasta</translation>
    </message>
    <message>
        <source>Remove this folder?</source>
        <translation>Remover esta pasta?</translation>
    </message>
    <message>
        <source>Its apps stay on your Mac and leave the Dock with the folder.</source>
        <translation>Os apps continuam no seu Mac e saem do Dock com a pasta.</translation>
    </message>
    <message>
        <source>Its apps stay installed and leave the Dock with the folder.</source>
        <translation>Os apps continuam instalados e saem do Dock com a pasta.</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Manter</translation>
    </message>
    <message>
        <source>No apps in this folder yet.</source>
        <translation>Ainda não há apps nesta pasta.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Mover para cima</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Mover para baixo</translation>
    </message>
    <message>
        <source>Remove from Folder</source>
        <translation>Remover da pasta</translation>
    </message>
    <message>
        <source>Add Apps…</source>
        <translation>Adicionar apps…</translation>
    </message>
</context>
<context>
    <name>morvick::ClipboardSettingsPage</name>
    <message>
        <source>Clear unpinned history?</source>
        <translation>Limpar o histórico não fixado?</translation>
    </message>
    <message>
        <source>Pinned items stay. This can't be undone.</source>
        <translation>Os itens fixados ficam. Isto não pode ser desfeito.</translation>
    </message>
    <message>
        <source>Clear unpinned history</source>
        <translation>Limpar o histórico não fixado</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Pause capture</source>
        <translation>Pausar a captura</translation>
    </message>
    <message>
        <source>Copied text, files and images are saved to Clipboard History unless capture is paused.</source>
        <translation>Textos, arquivos e imagens copiados são guardados no Histórico da Área de Transferência, a menos que a captura esteja pausada.</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Colagem</translation>
    </message>
    <message>
        <source>Paste in other apps</source>
        <translation>Colar em outros apps</translation>
    </message>
    <message>
        <source>Pasting in the previous app requires Accessibility access.</source>
        <translation>Colar no app anterior requer acesso de Acessibilidade.</translation>
    </message>
    <message>
        <source>Pasting in the previous app needs Morvick to send it the paste keys.</source>
        <translation>Para colar no app anterior, o Morvick precisa enviar a ele as teclas de colar.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Allow Access…</source>
        <translation>Permitir acesso…</translation>
    </message>
    <message>
        <source>Privacy &amp; storage</source>
        <translation>Privacidade e armazenamento</translation>
    </message>
    <message>
        <source>Storage limits</source>
        <translation>Limites de armazenamento</translation>
    </message>
    <message>
        <source>Up to 200 items, 24 MB total and 20 pinned items.</source>
        <translation>Até 200 itens, 24 MB no total e 20 itens fixados.</translation>
    </message>
    <message>
        <source>Removes every item that isn't pinned. Pinned items stay.</source>
        <translation>Remove todos os itens que não estão fixados. Os itens fixados ficam.</translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation>Limpar…</translation>
    </message>
    <message>
        <source>Stays on this Mac</source>
        <translation>Fica neste Mac</translation>
    </message>
    <message>
        <source>Stays on this computer</source>
        <translation>Fica neste computador</translation>
    </message>
    <message>
        <source>History stays on this Mac, encrypted with a key stored in Keychain.</source>
        <translation>O histórico fica neste Mac, cifrado com uma chave guardada nas Chaves.</translation>
    </message>
    <message>
        <source>History stays on this computer, encrypted with a key kept in your keyring (the Secret Service).</source>
        <translation>O histórico fica neste computador, cifrado com uma chave guardada no seu chaveiro (o Secret Service).</translation>
    </message>
    <message>
        <source>Kept in memory for now</source>
        <translation>Mantido na memória por enquanto</translation>
    </message>
    <message>
        <source>No keyring answers yet, so the history is kept in memory and written to disk as soon as one does.</source>
        <translation>Nenhum chaveiro responde ainda, então o histórico fica na memória e é gravado no disco assim que um responder.</translation>
    </message>
    <message>
        <source>Kept in memory only</source>
        <translation>Guardado só na memória</translation>
    </message>
    <message>
        <source>No keyring could keep the key, so the history is never written to disk and is gone when Morvick quits.</source>
        <translation>Nenhum chaveiro pôde guardar a chave, então o histórico nunca é gravado no disco e some quando o Morvick é encerrado.</translation>
    </message>
    <message>
        <source>The saved history could not be opened, so it is left untouched and new copies are gone when Morvick quits.</source>
        <translation>Não foi possível abrir o histórico guardado; fica intacto e as novas cópias perdem-se quando o Morvick termina.</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationPermissionsView</name>
    <message>
        <source>Mac access</source>
        <translation>Acesso ao Mac</translation>
    </message>
    <message>
        <source>Desktop access</source>
        <translation>Acesso à área de trabalho</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <source>Window controls, notification badges, ChatGPT and Calculator.</source>
        <translation>Controles de janelas, indicadores de notificação, ChatGPT e Calculadora.</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Gravação de Tela</translation>
    </message>
    <message>
        <source>Optional. Used for window previews and the Minimize Into Morvick animation.</source>
        <translation>Opcional. Usado nas pré-visualizações de janelas e na animação Minimizar no Morvick.</translation>
    </message>
    <message>
        <source>Full Disk Access</source>
        <translation>Acesso Total ao Disco</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly, as the native Dock does.</source>
        <translation>Opcional. Mostra o Lixo enchendo e esvaziando na hora, como faz o Dock nativo.</translation>
    </message>
    <message>
        <source>Optional. Shows the Trash filling and emptying instantly.</source>
        <translation>Opcional. Mostra o Lixo enchendo e esvaziando na hora.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <source>App connections</source>
        <translation>Conexões com apps</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Show apps not installed</source>
        <translation>Mostrar apps não instalados</translation>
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
        <translation>Não instalado</translation>
    </message>
    <message>
        <source>Review access</source>
        <translation>Rever acesso</translation>
    </message>
    <message>
        <source>Open &amp; enable</source>
        <translation>Abrir e ativar</translation>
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
        <translation>Mostrar avisos acima do Dock</translation>
    </message>
    <message>
        <source>Short notices appear above the Dock on the display where something changed, then disappear on their own.</source>
        <translation>Avisos curtos aparecem acima do Dock na tela onde algo mudou e depois somem sozinhos.</translation>
    </message>
    <message>
        <source>Accessibility needed</source>
        <translation>Acessibilidade necessária</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick through Accessibility. Until then, macOS shows its own notices.</source>
        <translation>As teclas de volume e brilho e o Caps Lock chegam ao Morvick pela Acessibilidade. Até lá, o macOS mostra seus próprios avisos.</translation>
    </message>
    <message>
        <source>The volume and brightness keys and Caps Lock reach Morvick only with this permission. Until then, the desktop shows its own notices.</source>
        <translation>As teclas de volume e brilho e o Caps Lock só chegam ao Morvick com esta permissão. Até lá, a área de trabalho mostra seus próprios avisos.</translation>
    </message>
    <message>
        <source>Allow in Accessibility</source>
        <translation>Permitir em Acessibilidade</translation>
    </message>
    <message>
        <source>Requires a Mac with Apple silicon.</source>
        <translation>Requer um Mac com Apple silicon.</translation>
    </message>
    <message>
        <source>Needs access to the displays' I2C buses (the i2c-dev module and the i2c group).</source>
        <translation>Requer acesso aos barramentos I2C das telas (o módulo i2c-dev e o grupo i2c).</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Som</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound. Morvick's notice replaces the one from macOS.</source>
        <translation>Quando as teclas de volume mudam o volume ou silenciam o som. O aviso do Morvick substitui o do macOS.</translation>
    </message>
    <message>
        <source>When the volume keys change the volume or mute the sound.</source>
        <translation>Quando as teclas de volume mudam o volume ou silenciam o som.</translation>
    </message>
    <message>
        <source>Control the volume of external displays</source>
        <translation>Controlar o volume das telas externas</translation>
    </message>
    <message>
        <source>When a display connected over HDMI or DisplayPort plays the sound, Morvick sets its speakers' volume over DDC.</source>
        <translation>Quando uma tela ligada por HDMI ou DisplayPort reproduz o som, o Morvick ajusta o volume dos alto-falantes dela por DDC.</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>When headphones, keyboards and other devices connect, disconnect or become the sound output, with their battery.</source>
        <translation>Quando fones, teclados e outros dispositivos se conectam, se desconectam ou passam a ser a saída de som, com a bateria deles.</translation>
    </message>
    <message>
        <source>Display &amp; keyboard</source>
        <translation>Tela e teclado</translation>
    </message>
    <message>
        <source>Display brightness</source>
        <translation>Brilho da tela</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys. Morvick's notice replaces the one from macOS; automatic brightness never shows it.</source>
        <translation>Quando você muda o brilho de uma tela com as teclas. O aviso do Morvick substitui o do macOS; o brilho automático nunca o mostra.</translation>
    </message>
    <message>
        <source>When you change a display's brightness with the keys; automatic brightness never shows it.</source>
        <translation>Quando você muda o brilho de uma tela com as teclas; o brilho automático nunca o mostra.</translation>
    </message>
    <message>
        <source>Control the brightness of external displays</source>
        <translation>Controlar o brilho das telas externas</translation>
    </message>
    <message>
        <source>For displays macOS can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>Nas telas que o macOS não consegue escurecer, as teclas de brilho ajustam por DDC a tela sob o ponteiro.</translation>
    </message>
    <message>
        <source>For displays the desktop can't dim, the brightness keys set the display under the pointer over DDC.</source>
        <translation>Nas telas que a área de trabalho não consegue escurecer, as teclas de brilho ajustam por DDC a tela sob o ponteiro.</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>When Caps Lock turns on or off.</source>
        <translation>Quando o Caps Lock é ativado ou desativado.</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>Fonte de entrada</translation>
    </message>
    <message>
        <source>When you switch the keyboard's language or layout.</source>
        <translation>Quando você troca o idioma ou o layout do teclado.</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Relógio</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>When a Clock timer or a Pomodoro session ends.</source>
        <translation>Quando termina um timer do Relógio ou uma sessão Pomodoro.</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Bateria</translation>
    </message>
    <message>
        <source>Low battery</source>
        <translation>Bateria fraca</translation>
    </message>
    <message>
        <source>When your Mac, or connected AirPods, mice and keyboards, run low on battery.</source>
        <translation>Quando o seu Mac, ou AirPods, mouses e teclados conectados, ficam com pouca bateria.</translation>
    </message>
    <message>
        <source>When this computer, or connected headphones, mice and keyboards, run low on battery.</source>
        <translation>Quando este computador, ou fones, mouses e teclados conectados, ficam com pouca bateria.</translation>
    </message>
    <message>
        <source>Warn at</source>
        <translation>Avisar em</translation>
    </message>
    <message>
        <source>And once more at 5%.</source>
        <translation>E mais uma vez em 5%.</translation>
    </message>
</context>
<context>
    <name>morvick::WidgetsSettingsPage</name>
    <message>
        <source>Off</source>
        <comment>Calendar countdown</comment>
        <translation>Desativado</translation>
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
        <translation>Widgets ao vivo</translation>
    </message>
    <message>
        <source>Switch an app to its widget</source>
        <translation>Trocar um app pelo seu widget</translation>
    </message>
    <message>
        <source>Option-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Clique com Option num app no Dock para alternar entre seus widgets e o ícone.</translation>
    </message>
    <message>
        <source>Shift-click an app in the Dock to cycle through its widgets and icon.</source>
        <translation>Clique com Shift num app no Dock para alternar entre seus widgets e o ícone.</translation>
    </message>
    <message>
        <source>Open a widget's card</source>
        <translation>Abrir o cartão de um widget</translation>
    </message>
    <message>
        <source>Click anywhere on a widget to open its card. Its controls remain usable.</source>
        <translation>Clique em qualquer ponto de um widget para abrir o cartão dele. Os controles continuam utilizáveis.</translation>
    </message>
    <message>
        <source>Open cards on hover</source>
        <translation>Abrir cartões ao passar o ponteiro</translation>
    </message>
    <message>
        <source>Rest the pointer on a widget to open its card; it closes when the pointer leaves the widget and the card. Clicking still opens it, and a card you click into stays open.</source>
        <translation>Pouse o ponteiro num widget para abrir o cartão; ele fecha quando o ponteiro sai do widget e do cartão. Clicar ainda o abre, e um cartão em que você clica fica aberto.</translation>
    </message>
    <message>
        <source>Music widgets</source>
        <translation>Widgets de música</translation>
    </message>
    <message>
        <source>Playback progress</source>
        <translation>Progresso da reprodução</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Apple Music, JW Library and other players. Apart from the Dock color.</source>
        <translation>Atrás de cada widget de música: Spotify, Apple Music, JW Library e outros players. Independente da cor do Dock.</translation>
    </message>
    <message>
        <source>Behind every music widget: Spotify, Rhythmbox and other players. Apart from the Dock color.</source>
        <translation>Atrás de cada widget de música: Spotify, Rhythmbox e outros players. Independente da cor do Dock.</translation>
    </message>
    <message>
        <source>Dominant Cover Color</source>
        <translation>Cor dominante da capa</translation>
    </message>
    <message>
        <source>Dock Accent Color</source>
        <translation>Cor de destaque do Dock</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Branco</translation>
    </message>
    <message>
        <source>No Color</source>
        <translation>Sem cor</translation>
    </message>
    <message>
        <source>Add a supported app to your Dock to configure its widget.</source>
        <translation>Adicione um app compatível ao Dock para configurar o widget dele.</translation>
    </message>
    <message>
        <source>Widget Type</source>
        <translation>Tipo de widget</translation>
    </message>
    <message>
        <source>Icon (Default)</source>
        <translation>Ícone (padrão)</translation>
    </message>
    <message>
        <source>Keep widget active when app is closed</source>
        <translation>Manter o widget ativo com o app fechado</translation>
    </message>
    <message>
        <source>Otherwise the widget turns back into the app's icon when you quit it.</source>
        <translation>Caso contrário, o widget volta a ser o ícone do app quando você o encerra.</translation>
    </message>
    <message>
        <source>Quick settings</source>
        <translation>Ajustes rápidos</translation>
    </message>
    <message>
        <source>Choose one to three controls for the Dock.</source>
        <translation>Escolha de um a três controles para o Dock.</translation>
    </message>
    <message>
        <source>Countdown before events</source>
        <translation>Contagem regressiva antes dos eventos</translation>
    </message>
    <message>
        <source>The Calendar widget counts the minutes down and fills with the event's color as it nears, with Join for video calls.</source>
        <translation>O widget do Calendário conta os minutos e se enche com a cor do evento conforme ele se aproxima, com Entrar nas videochamadas.</translation>
    </message>
    <message>
        <source>Hide all-day events</source>
        <translation>Ocultar eventos de dia inteiro</translation>
    </message>
    <message>
        <source>Birthdays, holidays and other all-day events stay out of the widget and its card.</source>
        <translation>Aniversários, feriados e outros eventos de dia inteiro ficam fora do widget e do cartão.</translation>
    </message>
    <message>
        <source>Show calendars</source>
        <translation>Mostrar calendários</translation>
    </message>
    <message>
        <source>Connect your calendars to see events here.</source>
        <translation>Conecte seus calendários para ver os eventos aqui.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Abrir Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir Configurações</translation>
    </message>
    <message>
        <source>Connect Calendar</source>
        <translation>Conectar Calendário</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Escolher pastas</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Remover pasta</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Adicionar pasta…</translation>
    </message>
    <message>
        <source>No calendar service runs on this desktop.</source>
        <translation>Nenhum serviço de calendário está em execução nesta área de trabalho.</translation>
    </message>
</context>
<context>
    <name>morvick::TraySettingsSection</name>
    <message>
        <source>Show Morvick in the menu bar</source>
        <translation>Mostrar o Morvick na barra de menus</translation>
    </message>
    <message>
        <source>Show Morvick in the tray</source>
        <translation>Mostrar o Morvick na bandeja</translation>
    </message>
    <message>
        <source>Quick access to the Dock's position, style and Settings.</source>
        <translation>Acesso rápido à posição, ao estilo e aos Ajustes do Dock.</translation>
    </message>
</context>
<context>
    <name>DockCardProgress</name>
    <message>
        <source>In progress</source>
        <translation>Em andamento</translation>
    </message>
</context>
<context>
    <name>morvick::IntegrationsSettingsPage</name>
    <message>
        <source>Coming soon</source>
        <translation>Em breve</translation>
    </message>
    <message>
        <source>Coming Soon</source>
        <translation>Em breve</translation>
    </message>
    <message>
        <source>Minimize Into Morvick</source>
        <translation>Minimizar para o Morvick</translation>
    </message>
    <message>
        <source>Animates the yellow button and Command-M into the app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anima o botão amarelo e Command-M para dentro do ícone da app. Requer Acessibilidade e Gravação do ecrã.</translation>
    </message>
    <message>
        <source>Animates minimizing a window into its app icon. Requires Accessibility and Screen Recording.</source>
        <translation>Anima a minimização de uma janela para dentro do ícone da sua app. Requer Acessibilidade e Gravação do ecrã.</translation>
    </message>
</context>
<context>
    <name>MediaArtwork</name>
    <message>
        <source>The artwork download was cut short.</source>
        <translation>A transferência da capa foi interrompida.</translation>
    </message>
</context>
<context>
    <name>morvick::FinderFolderEditor</name>
    <message>
        <source>Add Folder…</source>
        <translation>Adicionar pasta…</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restaurar padrões</translation>
    </message>
    <message>
        <source>Up to %1 folders.</source>
        <translation>Até %1 pastas.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Mover para cima</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Mover para baixo</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Remover pasta</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
</context>
</TS>
