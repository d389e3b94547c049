#pragma once

class QApplication;

namespace tce {

// Installs Qt's own Brazilian Portuguese texts (file dialog, standard widgets) and the
// Brazilian locale; done once at start-up, before any window exists.
void InstalarTraducaoQt(QApplication& app);

} // namespace tce
