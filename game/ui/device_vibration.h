#pragma once
// The handset's vibration. This platform has no motor to drive, so a buzz is a line in the log
// and a count the run keeps (the settings popup's switch buzzes once when turned on).
class DeviceVibration {
public:
    static void Vibrate();
    // Buzzes in the current run so far.
    static int Count();
};
