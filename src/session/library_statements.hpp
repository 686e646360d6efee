#pragma once
// Every statement the logon sends to a server, as stored. The version check
// and the Connect sequence share the two synonym queries.
namespace nuvra::session::statements {

// The session environment.
inline constexpr const char* database_name =
    "SELECT 'nuvra' ,substr ( value ,1 ,8 ) ,userenv ( 'SESSIONID' ) ,to_char ( sysdate "
    ",'DD-MON-YYYY HH24:MI:SS' ) FROM sys.v_$parameter WHERE name ='db_name'";
inline constexpr const char* database_name_from_database =
    "SELECT 'nuvra' ,lower ( substr ( name ,1 ,8 ) ) ,userenv ( 'SESSIONID' ) ,to_char ( "
    "sysdate ,'DD-MON-YYYY HH24:MI:SS' ) FROM v$database";
inline constexpr const char* dba_role =
    "SELECT 'nuvra' ,'YES' FROM sys.session_roles WHERE role ='DBA'";
inline constexpr const char* version_synonym =
    "SELECT 'nuvra' ,table_name FROM sys.all_synonyms WHERE synonym_name ='NUVRA_VERSION'";
inline constexpr const char* base_version_synonym =
    "SELECT 'nuvra' ,table_name FROM sys.all_synonyms WHERE synonym_name ='NUVRA_BASE_VERSION'";
inline constexpr const char* banner =
    "SELECT 'nuvra' ,substr ( upper ( banner ) ,1 ,7 ) ,banner FROM sys.v_$version WHERE upper "
    "( banner ) LIKE '%ORACLE%%.%'";
inline constexpr const char* block_size =
    "SELECT 'nuvra' ,to_number ( substr ( value ,1 ,8 ) ) / 1024 FROM sys.v_$parameter WHERE "
    "name ='db_block_size'";
inline constexpr const char* multiblock_read_count =
    "SELECT 'nuvra' ,to_number ( substr ( value ,1 ,8 ) ) FROM sys.v_$parameter WHERE name "
    "='db_file_multiblock_read_count'";

// Authorization. The session id is bound, never pasted into the text.
inline constexpr const char* registered_user =
    "SELECT internal_user_id FROM sys.v_$session s ,nuvra_user u WHERE ( UPPER ( s.osuser ) "
    "LIKE UPPER ( u.osuser ) OR u.osuser IS NULL ) AND s.username =u.connect_user AND s.audsid "
    "=:audsid ";
inline constexpr const char* workbench_role =
    "SELECT 'nuvra' ,'YES' FROM USER_ROLE_PRIVS WHERE GRANTED_ROLE ='NUVRA_USER' ";
inline constexpr const char* timed_statistics =
    "Alter /* nuvra */ Session Set Timed_statistics = True";

}  // namespace nuvra::session::statements
