/* The run-time package search, reached from the C host stand-in until
 * session creation calls it inside the engine. */
#ifndef CORVALEN_HOST_RTP_SEARCH_H
#define CORVALEN_HOST_RTP_SEARCH_H

#ifdef __cplusplus
extern "C" {
#endif

/* The package folder(s) for `base` and the hint ("2000", "2003" or NULL),
 * in a malloc'ed text the caller frees; NULL when there is none. */
char* corvalen_host_locate_rtp(const char* base, const char* hint);

#ifdef __cplusplus
}
#endif

#endif
