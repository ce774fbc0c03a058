#pragma once

namespace murvel {

/** Registers the program's icon and about picture (":/murvel/..."); call once after QApplication.
 */
void InitResources();

} // namespace murvel
