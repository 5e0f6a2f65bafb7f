// A stand-in for a desktop meeting client, for end-to-end tests: one window
// of the client's class (first argument) and title (second), which records
// (parec) and plays (pacat) on the sound server of its environment as a call
// does. Alt+A, the client's own mute shortcut, stops or starts its recording;
// "title TEXT" on standard input renames its window. It prints "recording"
// or "muted" whenever its microphone changes.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A sound client that ends with this process, however it ends.
std::unique_ptr<QProcess> startSoundClient(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, arguments);
    return process;
}

void tell(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class MeetingClientWindow final : public QLabel {
public:
    explicit MeetingClientWindow(const QString& title)
    {
        setWindowTitle(title);
        setText(title);
        resize(480, 320);
        m_playing = startSoundClient(QStringLiteral("pacat"), {QStringLiteral("--raw"), QStringLiteral("/dev/zero")});
        setRecording(true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_A && event->modifiers() == Qt::AltModifier)
            setRecording(!m_recording);
        else
            QLabel::keyPressEvent(event);
    }

private:
    void setRecording(bool recording)
    {
        if (m_recording) {
            m_recording->kill();
            m_recording->waitForFinished(5000);
            m_recording.reset();
        }
        if (recording)
            m_recording = startSoundClient(QStringLiteral("parec"), {QStringLiteral("--raw")});
        tell(recording ? "recording" : "muted");
    }

    std::unique_ptr<QProcess> m_playing;
    std::unique_ptr<QProcess> m_recording;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: %s CLASS TITLE\n", argv[0]);
        return 2;
    }
    // The window's class (WM_CLASS) is the application's name.
    QApplication::setApplicationName(arguments[1]);
    MeetingClientWindow window(arguments[2]);
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char line[512];
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        line[read] = '\0';
        const QString command = QString::fromUtf8(line).trimmed();
        if (command.startsWith(QStringLiteral("title ")))
            window.setWindowTitle(command.mid(6));
    });
    return application.exec();
}
