#pragma once
// The installation sheet on A4 pages: the first with the satellite's numbers,
// the compass and the days the sun passes behind the satellite; the second
// with the sun-shadow template across the printable width. What the window's
// "Installation sheet" and `korvane sheet` write, as a PDF file.

#include "common/result.h"
#include "printout/page_layout.h"
#include "printout/sheet_content.h"

#include <string>

class QPagedPaintDevice;
class QPainter;

namespace korvane {

// Paints the sheet's pages onto `device` (the painter is on it, with the
// paper's corner at the origin), starting a new page for the second one.
void paintInstallationSheet(QPainter &painter, QPagedPaintDevice &device, const PageFrame &frame,
                            const InstallationSheet &sheet);

// The sheet as the bytes of a PDF file of A4 pages.
std::string installationSheetPdf(const InstallationSheet &sheet);

// Given: the file to write (UTF-8) and the sheet.
// Returned: success when the file now holds the sheet's PDF; else a message
//   naming the file and the reason. The file is replaced safely (a failed
//   save leaves an existing file whole, and no temporary file behind).
// Notes: needs a QGuiApplication for the fonts.
Status saveInstallationSheet(const std::string &path, const InstallationSheet &sheet);

} // namespace korvane
