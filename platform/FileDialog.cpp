/*
 * Asks for one file name to open or save, either through an installed answerer function or through
 * a QFileDialog built from the request. The filter string is split into name and pattern pairs,
 * which are rewritten in Qt's form for the dialog. Whichever way the name came, a save name then
 * passes through the default extension step, and a cancelled dialog yields an empty optional.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>

#include "platform/Window.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {
FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}
} // namespace

// "Text (*.txt)|*.txt||" splits into the name, the pattern and an empty part, giving one pair. A
// name left without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break; // the closing "||"
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

// Only a dot after the last slash or backslash counts as an extension: with "txt", "a.b/report"
// becomes "a.b/report.txt", while "report.old" stays. The extension is passed without its dot.
std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty() || path.empty())
        return path;
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path;
    return path + "." + extension;
}

// An empty function brings the real dialog back.
void SetFileDialogAnswerer(FileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, Window* owner)
{
    std::optional<std::string> chosen;
    if (Answerer()) {
        chosen = Answerer()(request);
    } else {
        detail::EnsureGuiApplication();
        QStringList filters;
        for (const auto& [name, patterns] : ParseFileFilter(request.filter)) {
            QString label = detail::ToQString(name);
            const qsizetype paren = label.indexOf(QLatin1Char('('));
            // Cuts the patterns out of the name, since they are appended again below: "Text
            // (*.txt)" with "*.txt;*.log" becomes "Text (*.txt *.log)".
            if (paren > 0)
                label = label.left(paren).trimmed();
            QString pats = detail::ToQString(patterns);
            pats.replace(QLatin1Char(';'), QLatin1Char(' '));
            // As a wildcard "*.*" demands a dot, so names without one would be hidden.
            pats.replace(QStringLiteral("*.*"), QStringLiteral("*"));
            filters << QStringLiteral("%1 (%2)").arg(label, pats);
        }
        QFileDialog dialog(owner != nullptr ? owner->impl().widget.data() : nullptr);
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setWindowTitle(request.title.empty() ? (request.open ? QStringLiteral("Open") : QStringLiteral("Save As"))
                                                    : detail::ToQString(request.title));
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(detail::ToQString(request.defaultExtension));
        if (!request.initialDir.empty())
            dialog.setDirectory(detail::ToQString(request.initialDir));
        if (!request.fileName.empty())
            dialog.selectFile(detail::ToQString(request.fileName));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = detail::FromQString(dialog.selectedFiles().front());
    }
    // A name that already got its suffix from the dialog contains a dot and passes unchanged.
    if (chosen && !request.open)
        chosen = WithDefaultExtension(*chosen, request.defaultExtension);
    return chosen;
}

} // namespace ovram::ui
