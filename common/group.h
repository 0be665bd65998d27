#pragma once
// Program-wide state is declared as groups of members, one list per group:
//
//   #define VANTIX_FIELDS_RisultatiUnita(F, V, A, B)
//       F(Single, Pot_frig)                 a member starting at zero/empty
//       V(String, Testo, "0")               a member with a start value
//       A(Single, Portate, 1, 4)            a 1-D array, bounds lo..hi
//       B(Double, PtFr, 1, 5, 1, 5)         a 2-D array
//   VANTIX_GROUP(RisultatiUnita)            struct TRisultatiUnita, instance RisultatiUnita
//
// VANTIX_RECORD(X) declares the struct TX only (records used as members or
// with named instances, VANTIX_INSTANCE(X, Name)). The same list generates
// the struct and its reflection, which the engine probe uses to reach every
// member by name, so the two can never drift apart.
#include "common/types.h"
#include "common/varray.h"

#define VANTIX_DECL_F(T, N) T N{};
#define VANTIX_DECL_V(T, N, init) T N{init};
#define VANTIX_DECL_A(T, N, lo, hi) VArray<T, lo, hi> N{};
#define VANTIX_DECL_B(T, N, lo1, hi1, lo2, hi2) VArray2<T, lo1, hi1, lo2, hi2> N{};
#define VANTIX_REFL_F(T, N) v_(#N, N);
#define VANTIX_REFL_V(T, N, init) v_(#N, N);
#define VANTIX_REFL_A(T, N, lo, hi) v_(#N, N);
#define VANTIX_REFL_B(T, N, lo1, hi1, lo2, hi2) v_(#N, N);

#define VANTIX_RECORD(X)                                                                             \
    struct T##X {                                                                                    \
        VANTIX_FIELDS_##X(VANTIX_DECL_F, VANTIX_DECL_V, VANTIX_DECL_A, VANTIX_DECL_B)               \
        template <class Visitor>                                                                     \
        void Reflect(Visitor&& v_) {                                                                 \
            VANTIX_FIELDS_##X(VANTIX_REFL_F, VANTIX_REFL_V, VANTIX_REFL_A, VANTIX_REFL_B)           \
        }                                                                                            \
    };

#define VANTIX_GROUP(X) \
    VANTIX_RECORD(X)    \
    extern T##X X;

#define VANTIX_INSTANCE(R, N) extern T##R N;
