#pragma once
// The check behind each program's table of serialisable classes: a class is
// registered under its name with its base and stored schema, is versionable
// and serialisable, and its factory makes an object of that class.

#include "platform/framework/Object.h"

#include <gtest/gtest.h>

#include <memory>

struct ClassRow
{
    const char* name;
    const char* base;
    UINT schema;
};

inline void ExpectRegisteredClass(const ClassRow& row)
{
    SCOPED_TRACE(row.name);
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(runtimeClass, nullptr) << row.name << " is not registered";
    EXPECT_STREQ(runtimeClass->className, row.name);
    EXPECT_EQ(runtimeClass->GetStoredSchema(), row.schema);
    EXPECT_TRUE(runtimeClass->IsVersionable());
    EXPECT_TRUE(runtimeClass->IsSerializable());
    ASSERT_NE(runtimeClass->baseClass, nullptr);
    EXPECT_STREQ(runtimeClass->baseClass->className, row.base);
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), runtimeClass);
}
