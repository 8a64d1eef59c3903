#pragma once
// The heterodyne window: the beat notes that the nearest 9 kHz channels
// below and above give on the current frequency. Modal; reads no file.

#include <QDialog>

namespace corvex {

struct Session;
class Platform;

class frmShowHets : public QDialog {
    Q_OBJECT

public:
    frmShowHets(const Session& session, Platform& platform, QWidget* parent = nullptr);
};

}  // namespace corvex
