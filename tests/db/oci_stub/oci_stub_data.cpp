// The stand-in's data library, as Instant Client's libociei.so holds the
// client's messages and character sets: here only something to find.
extern "C" const char nuvra_oci_stub_data[] = "Oracle Call Interface data (stand-in)";
