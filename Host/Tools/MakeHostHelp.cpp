// make-host-help OUTPUT: writes the host's help, as the host itself writes it from the analyser's
// parameter rows, as a C++ string for the program to print without loading the analyser. The file is
// left alone when it holds that text already, so that nothing is rebuilt for nothing.

#include "Host/CDirectAnalyser.h"
#include "Host/CParameterTable.h"
#include "Host/HostHelp.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
std::string CppString(const std::string& text)
{
    std::string literal = "constexpr char kHostHelpText[] =\n    \"";
    for (const char c : text)
    {
        if (c == '\n')
            literal += "\\n\"\n    \"";
        else if (c == '"' || c == '\\')
            literal += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
        {
            // Octal escapes end after three digits, so a following digit is never taken in.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            literal += escaped;
        }
        else
            literal += c;
    }
    return literal + "\";\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make-host-help OUTPUT\n");
        return 2;
    }
    Host::CDirectAnalyser analyser(50.0);
    const Host::CParameterTable table(analyser.GetInternals().GetInputParamsInfo());
    std::ostringstream help;
    Host::WriteHostHelp(help, table);
    const std::string text = "// Made by make-host-help from the analyser's parameter rows.\n" + CppString(help.str());
    std::ifstream current(argv[1], std::ios::binary);
    if (current && std::string(std::istreambuf_iterator<char>(current), std::istreambuf_iterator<char>()) == text)
        return 0;
    current.close();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "make-host-help: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
