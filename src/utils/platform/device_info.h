#pragma once

#include <QSize>
#include <QString>

// What the platform tells about the machine the client runs on.
struct DeviceInfo
{
    QString deviceId; // the machine's unique identifier, empty when the platform has none
    QString computerName;
    QString productName;
    QString productType;
    QString productVersion;
    QString kernelType;
    QString kernelVersion;
    QString cpuArchitecture;
    QSize screenSize; // of the primary screen, in device-independent pixels; empty without one
    qreal devicePixelRatio = 1;

    // Reads the current machine (QSysInfo, and QScreen when there is a GUI application).
    static DeviceInfo read();
};
