#include "DXFIncomplete.h"

std::string IncompleteLine(const std::string& section)
{
    return "Le fichier est incomplet : il s'arrête avant la fin " +
           (section.empty() ? std::string("d'une de ses sections.") : "de sa section " + section + ".");
}
