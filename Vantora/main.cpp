#include <QGuiApplication>
#include <QWindow>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QWindow window;
    window.setTitle(QStringLiteral("Vantora"));
    window.resize(1100, 720);
    window.show();
    return app.exec();
}
