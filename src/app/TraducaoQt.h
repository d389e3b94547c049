#pragma once

class QApplication;

namespace tce {

// Makes every text of the toolkit Brazilian Portuguese: sets the Brazilian locale as the
// program's default (numbers, dates, sizes, the names of MIME types) and installs Qt's own
// Brazilian translation (qtbase_pt_BR, from the system's Qt translations) and, asked first, the
// program's texts for what that translation lacks (key names, the file dialog's entry kinds).
// Done once at start-up, before any window exists. Without the system's translation files the
// toolkit's texts stay English; the program's own texts are always there.
void InstalarTraducaoQt(QApplication& app);

} // namespace tce
