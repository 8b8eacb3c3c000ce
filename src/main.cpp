#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane98"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvath Dorvane 98"));
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
