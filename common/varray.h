#pragma once
// Arrays with declared bounds (from 0 or from 1, or any other lower bound). An index outside the bounds raises "Subscript out of
// range".
#include <array>
#include <vector>

#include "common/runtime.h"

template <class T, int Lo, int Hi>
struct VArray {
    static_assert(Hi >= Lo, "empty array");
    static constexpr int LBound = Lo;
    static constexpr int UBound = Hi;
    std::array<T, Hi - Lo + 1> Data{};

    T& operator()(int i) {
        if (i < Lo || i > Hi) Rt::Raise(Rt::ErrSubscript);
        return Data[static_cast<size_t>(i - Lo)];
    }
    const T& operator()(int i) const { return const_cast<VArray*>(this)->operator()(i); }
};

template <class T, int Lo1, int Hi1, int Lo2, int Hi2>
struct VArray2 {
    static constexpr int LBound1 = Lo1, UBound1 = Hi1, LBound2 = Lo2, UBound2 = Hi2;
    static constexpr int N2 = Hi2 - Lo2 + 1;
    std::array<T, (Hi1 - Lo1 + 1) * (Hi2 - Lo2 + 1)> Data{};

    T& operator()(int i, int j) {
        if (i < Lo1 || i > Hi1 || j < Lo2 || j > Hi2) Rt::Raise(Rt::ErrSubscript);
        return Data[static_cast<size_t>((i - Lo1) * N2 + (j - Lo2))];
    }
    const T& operator()(int i, int j) const { return const_cast<VArray2*>(this)->operator()(i, j); }
};

// A dynamic array (ReDim): bounds set at run time.
template <class T>
struct VDynArray {
    int LBound = 0;
    std::vector<T> Data;

    int UBound() const { return LBound + static_cast<int>(Data.size()) - 1; }
    void ReDim(int lo, int hi) {
        LBound = lo;
        Data.assign(hi >= lo ? static_cast<size_t>(hi - lo + 1) : 0, T{});
    }
    void ReDimPreserve(int hi) { Data.resize(hi >= LBound ? static_cast<size_t>(hi - LBound + 1) : 0); }
    T& operator()(int i) {
        if (i < LBound || i > UBound()) Rt::Raise(Rt::ErrSubscript);
        return Data[static_cast<size_t>(i - LBound)];
    }
    const T& operator()(int i) const { return const_cast<VDynArray*>(this)->operator()(i); }
};

// An array of Doubles passed by reference with whatever lower bound it has.
struct DoubleArrayRef {
    double* Ptr = nullptr;
    int LBound = 0;
    int UBound = -1;

    DoubleArrayRef() = default;
    DoubleArrayRef(double* p, int lo, int hi) : Ptr(p), LBound(lo), UBound(hi) {}
    template <int Lo, int Hi>
    DoubleArrayRef(VArray<double, Lo, Hi>& a) : Ptr(a.Data.data()), LBound(Lo), UBound(Hi) {}  // NOLINT
    DoubleArrayRef(VDynArray<double>& a)  // NOLINT
        : Ptr(a.Data.data()), LBound(a.LBound), UBound(a.UBound()) {}

    double& operator()(int i) const {
        if (i < LBound || i > UBound) Rt::Raise(Rt::ErrSubscript);
        return Ptr[i - LBound];
    }
};

// A dynamic array with its bounds already set (a start value of a group).
template <class T>
VDynArray<T> VDynArrayDa(int lo, int hi) {
    VDynArray<T> a;
    a.ReDim(lo, hi);
    return a;
}
