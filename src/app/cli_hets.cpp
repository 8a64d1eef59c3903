/*
 * Prints the texts for one frequency, one per line, by passing the result of ComputeHeterodynes
 * through ShownTexts; a wrong argument count throws UsageError.
 */
#include "app/cli_hets.h"

#include <ostream>

#include "app/cli_support.h"
#include "dialogs/Heterodynes.h"

namespace corvex {

int RunHetsCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw UsageError{"hets needs one frequency F"};
    const float frequency = NumberArgument("F", args[0]);
    for (const std::string& text : ShownTexts(ComputeHeterodynes(frequency))) out << text << "\n";
    return 0;
}

}  // namespace corvex
