#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvick"));
    QApplication::setOrganizationDomain(QStringLiteral("morvick.app"));
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
