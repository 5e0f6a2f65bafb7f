// The clipboard history on the real X11 clipboard, for its end-to-end tests,
// in three roles:
//   history  – records copies and pastes back as the dock does; answers
//              "items" with "items <title>|<title>…" and "paste <index>"
//              with "pasting 1" or "pasting 0 <why>";
//   editor   – a window with a text field; says "ready <window>" and every
//              "text <text>" it holds;
//   secret T – copies T marked as a password manager marks its secrets,
//              says "owned", and keeps the clipboard until it is ended.

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "platform/UserDefaults.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/linux/TestCommandInput.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11KeyEvents.h"
#include "platform/linux/X11TestKeyPoster.h"
#include "platform/linux/X11Workspace.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimFaults.h"
#include "system/session/DesktopActivityGate.h"

#include "ProbeOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

using namespace morvick;
using morvick::test::say;

namespace {

// The field is itself the top-level window, so its window id is the one to send keys or focus to.
// It lives on this stack frame, which lasts as long as the event loop that runs the lambdas.
int runEditor()
{
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Paste Target"));
    field.resize(320, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) { say(QStringLiteral("text ") + text); });
    field.show();
    QTimer::singleShot(200, [&] { say(QStringLiteral("ready %1").arg(field.winId())); });
    return QApplication::exec();
}

// On X11 the owner of the clipboard hands out its content on request, so the text can be pasted
// only while this event loop runs.
int runSecret(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    // Text and mark go into one QMimeData, so a reader that sees the text can see the mark in the
    // same offer.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QTimer::singleShot(100, [] { say(QStringLiteral("owned")); });
    return QApplication::exec();
}

// Windows and keys go through the real X11 connection, while accessibility is simulated. The
// objects hold on to one another and are destroyed in reverse order, so keep each one declared
// after those it is built from.
int runHistory()
{
    std::unique_ptr<X11Desktop> x11 = X11Desktop::open();
    if (!x11) {
        say(QStringLiteral("no X11"));
        return 2;
    }
    // Declared before the workspace that gets its path, so the folder is removed only after the
    // workspace is gone.
    QTemporaryDir runtime;
    DesktopEntries entries(DesktopEntries::defaultApplicationFolders());
    X11Workspace workspace(*x11, entries, runtime.path());
    SimFaults faults;
    SimAccessibilityWorld world(faults);
    SimAccessibility accessibility(world);
    X11KeyEvents keys(x11->connection(), std::make_unique<X11TestKeyPoster>(x11->connection()));
    DesktopActivityGate gate;
    QtScheduler& scheduler = QtScheduler::shared();
    MemoryUserDefaultsStore defaults(scheduler);
    QtClipboardPasteboard pasteboard;
    ClipboardHistoryService history({defaults.standard(), scheduler, &pasteboard});
    ClipboardPasteService paste({workspace, accessibility, keys, gate, scheduler, int(QCoreApplication::applicationPid())});
    history.start();
    paste.start();
    // Runs for a command line while the event loop turns; a line that is neither command gets no
    // answer.
    TestCommandInput commands([&](const QByteArray& line) {
        if (line == "items") {
            QStringList titles;
            for (const ClipboardItem& item : history.items())
                titles.append(item.title());
            say(QStringLiteral("items ") + titles.join(QLatin1Char('|')));
        } else if (line.startsWith("paste ")) {
            // Counts from 0 in the order that "items" lists: "paste 1" takes the second title.
            // With a single item in the history, the same command answers "pasting 0 no such
            // item".
            const int index = line.mid(6).toInt();
            if (index < 0 || index >= history.items().size()) {
                say(QStringLiteral("pasting 0 no such item"));
                return;
            }
            // pasteIntoDestination() is given no target, so the destination has to be captured
            // first and the item chosen before the paste starts.
            paste.captureDestination();
            history.choose(history.items().at(index));
            const bool started = paste.pasteIntoDestination();
            // The 1 tells that the paste was started, not that the text has arrived; the editor
            // role's "text" line shows that. Without an error message the second part is empty.
            say(QStringLiteral("pasting %1 %2").arg(int(started)).arg(paste.errorMessage().value_or(QString())));
        }
    });
    // Said from the first turn of the event loop, when the services are started and the command
    // reader exists.
    QTimer::singleShot(0, [] { say(QStringLiteral("ready")); });
    return QApplication::exec();
}

} // namespace

// The arguments are read after QApplication has taken out the options meant for Qt. A missing role
// reads as an empty string, which matches no role and ends in the usage line and exit code 2.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString role = arguments.value(1);
    if (role == QLatin1String("editor"))
        return runEditor();
    if (role == QLatin1String("secret"))
        return runSecret(arguments.value(2));
    if (role == QLatin1String("history"))
        return runHistory();
    say(QStringLiteral("usage: history | editor | secret <text>"));
    return 2;
}
