#pragma once
// The file open and save dialogs. Filters are written in the classic form
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||": pairs of a description and
// its patterns (separated by ';'), each followed by '|'.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ovram::ui {

class Window;

struct FileDialogRequest {
    bool open = true;              // false: a save dialog
    std::string title;             // empty: "Open" / "Save As"
    std::string filter;
    std::string defaultExtension;  // without the dot; added to a name chosen without one
    std::string fileName;          // proposed name or path
    std::string initialDir;
    bool overwritePrompt = true;   // save dialogs ask before replacing a file
};

// The chosen path, or nothing when the person cancelled.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, Window* owner = nullptr);

// The filter's (description, patterns) pairs.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);
// A chosen name completed with the default extension when it has none.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Replaces the person: gets the request, returns the path (or nothing for
// Cancel). The result still gets the default extension. Empty restores the
// real dialogs.
using FileDialogAnswerer = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

} // namespace ovram::ui
