#pragma once

#include <string>
#include <vector>

namespace Host
{
// A picture of the editor asked for on the command line: the file, and when the audio reaches
// `seconds` (the end of the audio without one).
struct CEditorPicture
{
    std::string path;
    bool atEnd = true;
    double seconds = 0.0;
};

// Takes every "--editor-png FILE[@SECONDS]" (the value following or joined with "=") out of the
// arguments after the program name, in command-line order; arguments after "--" are left alone.
// SECONDS is a number from 0. A FILE whose last "@" is followed by a text that begins otherwise (a
// letter: "me@home.png") or that holds a folder or ends in an extension ("dir@1/a.png", "a@2x.png") is
// a name as it stands. False with a message for a missing or empty FILE, a SECONDS out of range, and a
// text after the last "@" that begins like a time (empty, a digit, a sign, a dot) and is none ("1s").
bool TakeEditorOptions(std::vector<std::string>& args, std::vector<CEditorPicture>& pictures, std::string& error);
} // namespace Host
