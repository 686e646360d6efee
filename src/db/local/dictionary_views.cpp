#include "db/local/dictionary_views.hpp"

#include <array>

#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

// nuvra_session_user(), nuvra_session_privilege() and userenv() answer for
// the session that reads, so the same tables show each session its own roles;
// a SYSDBA logon holds DBA whatever was granted.
#define NUVRA_SESSION_IS_DBA                                                                 \
    "(EXISTS (SELECT 1 FROM srv_role_grant WHERE account = nuvra_session_user() AND role = " \
    "'DBA') OR nuvra_session_privilege() = 'SYSDBA')"

// The schema's tables, views and indexes but the engine's own. The server
// has one schema: an object's owner is the account that made it, and none
// (NULL) for what the server's administrator made.
#define NUVRA_OBJECTS                                                                   \
    "SELECT nullif(o.owner, '') AS owner, m.name AS object_name, upper(m.type) AS "     \
    "object_type FROM sqlite_master m LEFT JOIN srv_object o ON o.name = m.name WHERE " \
    "m.type IN ('table', 'view', 'index') AND lower(substr(m.name, 1, 4)) <> 'srv_' "   \
    "AND lower(substr(m.name, 1, 7)) <> 'sqlite_' AND lower(m.name) <> 'dual'"

constexpr std::array<DictionaryView, 10> kViews{{
    {"V_$PARAMETER", "sys_v_parameter",
     "SELECT p.name AS name, coalesce(s.value, p.value) AS value FROM srv_parameter p "
     "LEFT JOIN srv_session_setting s ON s.session_id = userenv('SESSIONID') AND s.name = p.name",
     "name TEXT, value TEXT", false},
    {"V_$DATABASE", "sys_v_database", "SELECT name, created FROM srv_database",
     "name TEXT, created TEXT", false},
    {"SESSION_ROLES", "sys_session_roles",
     "SELECT role FROM srv_role_grant WHERE account = nuvra_session_user() "
     "UNION SELECT 'DBA' WHERE nuvra_session_privilege() = 'SYSDBA'",
     "role TEXT", false},
    {"ALL_SYNONYMS", "sys_all_synonyms",
     "SELECT owner, synonym_name, table_owner, table_name, NULL AS db_link FROM srv_synonym",
     "owner TEXT, synonym_name TEXT, table_owner TEXT, table_name TEXT, db_link", false},
    {"V_$VERSION", "sys_v_version", "SELECT banner FROM srv_banner ORDER BY line_no", "banner TEXT",
     false},
    {"V_$SESSION", "sys_v_session",
     "SELECT session_id AS sid, session_id AS audsid, username, osuser, machine, program, "
     "'ACTIVE' AS status, logon_time FROM srv_session",
     "sid INTEGER, audsid INTEGER, username TEXT, osuser TEXT, machine TEXT, program TEXT, status, "
     "logon_time TEXT",
     false},
    {"USER_ROLE_PRIVS", "sys_user_role_privs",
     "SELECT account AS username, role AS granted_role, 'NO' AS admin_option, "
     "'YES' AS default_role, 'NO' AS os_granted FROM srv_role_grant "
     "WHERE account = nuvra_session_user()",
     "username TEXT, granted_role TEXT, admin_option, default_role, os_granted", false},
    // Objects the account may see: its own, those granted to it or to
    // PUBLIC, the registered users' table; a DBA sees all.
    {"ALL_OBJECTS", "sys_all_objects",
     NUVRA_OBJECTS " AND (" NUVRA_SESSION_IS_DBA " OR o.owner = nuvra_session_user() OR "
                   "lower(m.name) = 'nuvra_user' OR EXISTS (SELECT 1 FROM srv_object_grant g WHERE "
                   "g.object = m.name AND g.grantee IN (nuvra_session_user(), 'PUBLIC')))",
     "owner TEXT, object_name TEXT COLLATE NOCASE, object_type TEXT", false},
    {"USER_OBJECTS", "sys_user_objects",
     "SELECT object_name, object_type FROM (" NUVRA_OBJECTS " AND o.owner = nuvra_session_user())",
     "object_name TEXT COLLATE NOCASE, object_type TEXT", false},
    {"DBA_ROLE_PRIVS", "sys_dba_role_privs",
     "SELECT account AS grantee, role AS granted_role, 'NO' AS admin_option, "
     "'YES' AS default_role FROM srv_role_grant",
     "grantee TEXT, granted_role TEXT, admin_option, default_role", true},
}};

#undef NUVRA_OBJECTS
#undef NUVRA_SESSION_IS_DBA

}  // namespace

std::span<const DictionaryView> dictionary_views() { return kViews; }

const DictionaryView* find_dictionary_view(std::string_view oracle_name) {
    std::string key = upper(oracle_name);
    if (key.starts_with("SYS.")) key.erase(0, 4);
    if (key.starts_with("V$")) key.replace(0, 2, "V_$");
    for (const auto& view : kViews)
        if (view.key == key) return &view;
    return nullptr;
}

const DictionaryView* find_dictionary_view_by_sqlite_name(std::string_view sqlite_name) {
    // Asked for every name SQLite resolves: compared in place.
    for (const auto& view : kViews)
        if (same_name(view.sqlite_name, sqlite_name)) return &view;
    return nullptr;
}

}  // namespace nuvra::db
