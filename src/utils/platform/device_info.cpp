/*
 * Takes a one-time snapshot of the machine from QSysInfo and, where there is one, the primary
 * screen.
 */
#include "utils/platform/device_info.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

DeviceInfo DeviceInfo::read()
{
    DeviceInfo info;
    info.deviceId = QString::fromLatin1(QSysInfo::machineUniqueId());
    info.computerName = QSysInfo::machineHostName();
    info.productName = QSysInfo::prettyProductName();
    info.productType = QSysInfo::productType();
    info.productVersion = QSysInfo::productVersion();
    info.kernelType = QSysInfo::kernelType();
    info.kernelVersion = QSysInfo::kernelVersion();
    info.cpuArchitecture = QSysInfo::currentCpuArchitecture();
    // Screens need a GUI application: under a plain QCoreApplication the cast gives null, so the
    // size stays empty and the ratio 1.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            info.screenSize = screen->size();
            info.devicePixelRatio = screen->devicePixelRatio();
        }
    }
    return info;
}
