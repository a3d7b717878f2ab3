// Writes preferences as fast as it can until it is killed; used to show that
// a kill at any moment leaves a readable file.
#include "platform/preference_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    qx::PreferenceStore store(QString::fromLocal8Bit(argv[1]));
    int counter = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QJsonArray big;
        for (int i = 0; i < 200; ++i)
            big.append(QStringLiteral("entry-%1-%2").arg(counter).arg(i));
        store.setValue(QStringLiteral("counter"), ++counter);
        store.setValue(QStringLiteral("payload"), big);
        store.flush();
        if (counter == 1) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
    });
    timer.start(0);
    return app.exec();
}
