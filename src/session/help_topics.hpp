#pragma once
// The topics of the workbench's help file (Nuvra3.hlp), by the context number
// that heads each. The Connect window's number is the one its Help button has
// always opened.
namespace nuvra::session {

inline constexpr long kHelpWorkbench = 2100;
inline constexpr long kHelpConnect = 2105;
inline constexpr long kHelpInstances = 2110;
inline constexpr long kHelpChangePassword = 2120;
inline constexpr long kHelpConnections = 2130;

}  // namespace nuvra::session
