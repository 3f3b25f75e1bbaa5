#include "command_line.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "database_error.h"
#include "messages.h"
#include "platform/file_names.h"
#include "platform/interruption.h"
#include "platform/process_setup.h"
#include "process_objects.h"
#include "random_generator.h"

namespace {

// The file that a command's failure leaves as it was.
const char* ProtectedFile(char letter)
{
    return letter == 'e' ? kDatabaseFile : letter == 'd' ? kKmlFile : kGpxFile;
}

// An encode that fails where there was no database must not leave the empty
// file that opening created: the front end would take it for a database and
// decode it on its next start.
// When igo.db is a symbolic link to a file not yet there, the file opening
// created is the link's target (with its journal beside it); the link stays.
void RemoveCreatedDatabase(const std::string& fileName)
{
    database.Close();
    std::string created = LinkTarget(fileName);
    std::remove((fileName + "-journal").c_str());
    if (created != fileName)
        std::remove((created + "-journal").c_str());
    std::remove(created.c_str());
}

}  // namespace

int RunCommandLine(int argc, char* argv[], const CommandSet& commands)
{
    // Only the first byte of the first argument selects, lower case only.
    char letter = argc >= 2 ? argv[1][0] : '\0';
    if (letter != 'e' && letter != 'd' && letter != 't') {
        std::printf(UsageText, argc >= 1 && argv[0] != nullptr ? argv[0] : "lumtra");
        std::fflush(stdout);
        return 1;
    }

    ShowOutputLinesAsPrinted();

    CatchInterruptions();

    std::string fileName = ResolveFileName(kDatabaseFile);
    std::u16string wideName(fileName.begin(), fileName.end());  // the name is ASCII
    bool newDatabase = letter == 'e' && !TargetExists(fileName);
    // A database that cannot be opened (not a database, locked, unreadable)
    // is reported like every other database failure.
    int code = database.Open(wideName.c_str());
    InterruptOnSignal(database.Connection());
    if (code != 0 || Interrupted()) {
        if (code != 0)
            ReportDatabaseError(code, letter == 'e' ? DatabaseNotChanged : "");
        else
            ReportInterruption(ProtectedFile(letter));
        if (newDatabase)
            RemoveCreatedDatabase(fileName);
        std::fflush(stdout);
        return 1;
    }

    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));

    bool result;
    if (letter == 'e')
        result = commands.encode();
    else if (letter == 'd')
        result = commands.decode();
    else
        result = commands.tracks();
    // A command that saw an interruption printed nothing for it.
    if (!result && InterruptionNoticed())
        ReportInterruption(ProtectedFile(letter));
    if (!result && newDatabase)
        RemoveCreatedDatabase(fileName);
    std::fflush(stdout);
    return result ? 0 : 1;
}
